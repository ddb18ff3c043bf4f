#include "app/Application.h"

#include <QApplication>
#include <QFont>

// The resource is compiled into a static library, where nothing would pull it
// in: the linker would leave it out.
static void initResources() { Q_INIT_RESOURCE(resources); }

void setUpApplication()
{
    initResources();
    QApplication::setApplicationName(QStringLiteral("Videreda Zezuzud"));
    QApplication::setWindowIcon(programIcon());
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QApplication::setQuitOnLastWindowClosed(false);
}

QIcon programIcon()
{
    initResources();
    return QIcon(QStringLiteral(":/dudozive.png"));
}
