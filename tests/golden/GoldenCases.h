#pragma once

#include "tests/support/TestFolder.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The bytes the team panel saved for every team file of data/teams read
// against every layout of data/layouts, before the panel's values moved into
// records/: data/saved-by-panel.txt, made by that panel and kept unchanged.
struct GoldenCase
{
    QString layout;
    QString team;
    // "bare": the folder holds only the layout and the team's file.
    // "pictures": also bksub.jpg and every picture named in data/pictures.txt.
    QString state;
    // The save's message, or the failure that refused the team.
    QString message;
    bool refused = false;
    QByteArray bytes;
};

QList<GoldenCase> goldenCases();

// The program folder for each case in turn: the layout as edit.dat, the
// team's file as team.rob, and the pictures of its state. A folder is made
// once per layout and state, and only team.rob is written anew per case.
class GoldenFolders
{
public:
    const TestFolder &folderFor(const GoldenCase &golden);

private:
    QString m_layout;
    std::unique_ptr<TestFolder> m_bare;
    std::unique_ptr<TestFolder> m_pictures;
};

// How a run of cases went, said in one failure message.
class GoldenMismatches
{
public:
    void check(const GoldenCase &golden, const QString &message, const QByteArray &bytes);
    void check(const GoldenCase &golden, const QString &refusal);
    // Empty when every case matched; else how many did not, with the first few.
    QString report(qsizetype cases) const;

private:
    void add(const GoldenCase &golden, const QString &what);

    QStringList m_first;
    qsizetype m_count = 0;
};
