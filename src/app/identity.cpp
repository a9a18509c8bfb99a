#include "app/identity.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <array>

#ifndef TINTNOTE_DESKTOP_ID
#error "TINTNOTE_DESKTOP_ID names the desktop entry; the build defines it"
#endif

namespace app
{

namespace
{

constexpr std::array<int, 7> ProgramIconSizes{16, 24, 32, 48, 64, 128, 256};

// The program's icon, its pictures read only when a size is asked for and
// not kept: a window icon is asked for its pictures once, when the window
// shows (and never on the offscreen platform), while the 7 pictures read at
// once, as QIcon::addFile reads them, would stay in memory (360 KB) for
// every QIcon made.
class ProgramIconEngine final : public QIconEngine
{
public:
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = pictureSide(size);
        return side <= size.width() && side <= size.height()
                   ? QSize(side, side)
                   : QSize(side, side).scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (size.isEmpty())
            return {};
        QImageReader reader(fileOf(pictureSide(size)));
        const QImage image = reader.read();
        if (image.isNull())
            return {};
        QPixmap picture = QPixmap::fromImage(image);
        if (picture.width() > size.width() || picture.height() > size.height())
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode == QIcon::Normal)
            return picture;
        // The disabled, active or selected look as Qt's own engine makes it.
        return QIcon(picture).pixmap(picture.size(), mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = pixmap(rect.size() * ratio, mode, state);
        picture.setDevicePixelRatio(ratio);
        const QSize shown = picture.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                          (rect.height() - shown.height()) / 2),
                                  shown),
                            picture);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int side : ProgramIconSizes)
                sizes.append(QSize(side, side));
        return sizes;
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("tintnote-program-icon"); }
    QIconEngine* clone() const override { return new ProgramIconEngine; }

private:
    // The smallest picture at least as large as `size`, else the largest.
    static int pictureSide(const QSize& size)
    {
        for (int side : ProgramIconSizes)
            if (side >= size.width() && side >= size.height())
                return side;
        return ProgramIconSizes.back();
    }
    static QString fileOf(int side) { return QStringLiteral(":/icons/tintnote-%1.png").arg(side); }
};

} // namespace

QString DesktopId()
{
    return QStringLiteral(TINTNOTE_DESKTOP_ID);
}

QIcon ProgramIcon()
{
    return QIcon(new ProgramIconEngine);
}

void SetUpIdentity()
{
    QGuiApplication::setWindowIcon(ProgramIcon());
    QGuiApplication::setDesktopFileName(DesktopId());
}

} // namespace app
