#pragma once

#include "widgets/Dialogs.h"

// Turns a "Name|patterns|..." filter into Qt's "Name (patterns);;..." form.
QString qtFileFilter(const QString &filter);

// Real dialogs on Qt's widgets, parented to the active window.
class QtDialogs : public Dialogs
{
public:
    std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &value) override;
    void showMessage(const QString &text) override;
    void showError(const QString &text) override;
    Answer ask(const QString &text, bool withCancel, Answer byDefault) override;
    std::optional<QString> openFile(const FileOpenOptions &options) override;
    std::optional<QString> openPicture(const QString &filter, const QString &directory) override;
    std::optional<QString> chooseFolder(const QString &caption, const QString &directory) override;
    bool confirmMerge(const MergePreview &preview) override;
    std::unique_ptr<Progress> startProgress(const QString &caption, qint64 total) override;
    bool choosePrinter(QPrinter &printer) override;
};
