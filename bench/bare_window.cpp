// The baseline of the start-up benchmark: a bare QMainWindow built with the
// same compiler, flags and Qt, which quits right after its first paint.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

namespace {
class FirstPaint final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            qApp->removeEventFilter(this);
        }
        return false;
    }
};
} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    application.installEventFilter(new FirstPaint(&application));
    QMainWindow window;
    window.resize(610, 333);
    window.show();
    return QApplication::exec();
}
