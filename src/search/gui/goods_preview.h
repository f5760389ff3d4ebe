#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <cstdint>

class QLabel;
class QTimer;

namespace orvanix {

class ReportList;
class WindowPort;

// The goods picture preview: a left click on a non-empty goods list fetches the
// selected item's picture on a thread of its own and shows it in `预览窗口`, a
// small window that follows the pointer while the pointer stays over the list.
// A timer tick finds the pointer outside the list's area: the window hides and
// the timer stops until the next left click. Lives on the GUI thread as a child
// of the main window.
class GoodsPreview : public QObject {
    Q_OBJECT
public:
    static constexpr QSize kSize{300, 400};
    static constexpr int kTickMs = 100;
    static constexpr QPoint kPointerOffset{15, 5};
    // A picture needing more pixel memory than this is not shown.
    static constexpr qint64 kMaxPictureBytes = qint64{64} << 20;

    GoodsPreview(WindowPort& window, ReportList& list, int pictureColumn, QTimer& timer);

    // A left click on the list.
    void onLeftClick();
    // A timer tick: follow the pointer inside the list's area, else hide and stop.
    void tick();
    // Stops the timer and hides the preview window (a right click, "去淘宝看宝贝").
    void hidePreview();

    // `预览窗口`, made on the first left click on a non-empty list; nullptr before.
    QWidget* previewWindow() const { return preview_; }
    // The list's area on the screen, bounds included.
    QRect listArea() const;

    // Picture fetches of the whole process that have not ended yet.
    static int runningFetches();

    // Picture bytes as an image fitted into the preview (aspect kept); a null image
    // for bytes that are no picture, a broken one or one too large to decode.
    static QImage fittedPicture(const QByteArray& bytes);

private:
    void ensurePreviewWindow();
    // Shows the picture of the fetch started by click `click`, unless a newer
    // click has started another fetch meanwhile.
    void showPicture(std::uint64_t click, const QImage& picture);

    WindowPort& window_;
    ReportList& list_;
    int pictureColumn_;
    QTimer& timer_;
    QPointer<QWidget> preview_;
    QPointer<QLabel> picture_;
    std::uint64_t clicks_ = 0;  // left clicks that started a fetch, GUI thread only
};

}  // namespace orvanix
