// The baseline of the start-up benchmark: a bare QMainWindow built with the
// same compiler, flags and Qt, which quits right after its first paint.
#include "app/firstpaintwatcher.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.installEventFilter(new app::FirstPaintWatcher(&application));
    QMainWindow window;
    window.resize(610, 333);
    window.show();
    return QApplication::exec();
}
