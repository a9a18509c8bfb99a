#include "platform/qtprompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestQtPrompts : public QObject
{
    Q_OBJECT
private slots:
    void linesAreNotWrapped();
};

void TestQtPrompts::linesAreNotWrapped()
{
    // The overwrite question of the Save command.
    const QString question =
        QStringLiteral("В текущей директории имеется файл с таким именем. \r\n"
                       "- Если Вы хотите перезаписать существующий файл, нажмите [Да]\r\n"
                       "- Для отмены сохранения, нажмите [Нет]");
    QString title;
    int wrappedHeight = -1;
    int lineHeight = 0;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        const QFontMetrics metrics(label->font());
        // The height the label's text takes at the label's width, wrapped
        // where it must be.
        wrappedHeight = metrics
                            .boundingRect(QRect(0, 0, label->contentsRect().width(), 100000),
                                          Qt::TextWordWrap, label->text())
                            .height();
        lineHeight = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, label->text()).height();
        box->button(QMessageBox::No)->click();
    });
    platform::QtPrompts prompts;
    QCOMPARE(prompts.MsgBox(question, platform::MsgQuestion, QStringLiteral("Tintnote")),
             platform::AnswerNo);
    QCOMPARE(title, QStringLiteral("Tintnote"));
    QVERIFY(lineHeight > 0);
    QCOMPARE(wrappedHeight, lineHeight); // three lines, none of them wrapped
}

QTEST_MAIN(TestQtPrompts)
#include "tst_qtprompts.moc"
