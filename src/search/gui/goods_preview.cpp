/*
 * Shows a goods list item's picture in a small frameless tool window that follows the pointer. A
 * left click starts a timer, creates the window on first use, and fetches the current row's
 * picture on a detached thread. The result returns through callOnGui and is shown only if its
 * click number is still the latest one. The timer ticks every 100 ms, moving the window to the
 * pointer while the pointer is inside the list's screen area, and otherwise hiding it and stopping
 * the timer. A process-wide atomic counts the fetches that have not yet ended.
 */
#include "search/gui/goods_preview.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QLabel>
#include <QTimer>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>

#include "base/gui/gui_call.h"
#include "base/gui/shell_port.h"
#include "base/gui/tab_control.h"
#include "base/gui/window_port.h"
#include "search/gui/report_list.h"
#include "web/page_fetch.h"

namespace orvanix {

namespace {

// The counter goes up before each fetch thread starts and down after its result has been handed to
// the GUI thread, or right away when the thread cannot start.
std::atomic<int> fetchesRunning{0};

}  // namespace

GoodsPreview::GoodsPreview(WindowPort& window, ReportList& list, int pictureColumn, QTimer& timer)
    : QObject(&window.widget()),
      window_(window),
      list_(list),
      pictureColumn_(pictureColumn),
      timer_(timer) {
    setObjectName(QStringLiteral("goodsPreview"));
    // The timer is stopped on construction, so ticks begin only with the first left click.
    timer_.stop();
    connect(&timer_, &QTimer::timeout, this, &GoodsPreview::tick);
    connect(&list_, &ReportList::leftClicked, this, &GoodsPreview::onLeftClick);
}

QImage GoodsPreview::fittedPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The size comes from the picture's header, before any pixel is decoded.
    const QSize size = reader.size();
    // The pixel memory is computed in 64 bits. For example, 5000×4000×4 = 80,000,000 exceeds the
    // limit of 67,108,864 (64 << 20), so such a picture is refused without being decoded.
    if (!size.isValid() || qint64{size.width()} * size.height() * 4 > kMaxPictureBytes) return {};
    const QImage picture = reader.read();
    if (picture.isNull()) return {};
    // The picture is scaled to fit 300×400 with its aspect kept, so it may be smaller along one
    // side.
    return picture.scaled(kSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void GoodsPreview::ensurePreviewWindow() {
    if (preview_) return;
    // Owned by the main window, not modal, never taking the focus from it.
    preview_ = new QWidget(&window_.widget(), Qt::Tool | Qt::FramelessWindowHint);
    preview_->setObjectName(QStringLiteral("预览窗口"));
    preview_->setWindowTitle(preview_->objectName());
    preview_->setAttribute(Qt::WA_ShowWithoutActivating);
    preview_->setFixedSize(kSize);
    picture_ = new QLabel(preview_);
    picture_->setObjectName(QStringLiteral("图片框1"));
    picture_->setGeometry(QRect(QPoint(0, 0), kSize));
    picture_->setAlignment(Qt::AlignCenter);
}

void GoodsPreview::onLeftClick() {
    // On an empty list nothing happens: no timer, no window and no fetch.
    if (list_.rows().rowCount() == 0) return;
    timer_.start(kTickMs);
    ensurePreviewWindow();

    // The address is taken from the current row when the click happens, before the worker starts.
    const std::string address = list_.rows().cell(list_.currentRow(), pictureColumn_).toStdString();
    // Each click gets the next number, which travels with its fetch and is compared again in
    // showPicture.
    const std::uint64_t click = ++clicks_;
    QPointer<GoodsPreview> self(this);
    fetchesRunning.fetch_add(1);
    try {
        std::thread([address, click, self] {
            const std::string bytes = pageFetch(address);
            const QImage picture =
                fittedPicture(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
            // The QPointer is checked on the GUI thread, so a result arriving after this object
            // was destroyed is dropped.
            callOnGui(QCoreApplication::instance(), [&] {
                if (self) self->showPicture(click, picture);
            });
            fetchesRunning.fetch_sub(1);
        }).detach();
    } catch (const std::system_error&) {
        // No thread: the box keeps what it shows.
        fetchesRunning.fetch_sub(1);
    }
}

void GoodsPreview::showPicture(std::uint64_t click, const QImage& picture) {
    // A fetch that ends after a newer click has started its own is dropped, so the
    // picture shown is always that of the latest click.
    if (click != clicks_ || !picture_) return;
    // A null image clears the label rather than keeping the previous picture.
    picture_->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

int GoodsPreview::runningFetches() {
    return fetchesRunning.load();
}

QRect GoodsPreview::listArea() const {
    const QPoint corner = window_.widget().frameGeometry().topLeft();
    // The list's design rectangle is its panel's (the filter strip and the list).
    QRect design = TabControl::designRect(&list_);
    if (!design.isValid() && list_.parentWidget()) {
        design = TabControl::designRect(list_.parentWidget());
    }
    if (!design.isValid()) design = list_.geometry();
    // The area is offset from the window frame's top-left corner. With corner (100,50) and design
    // rect (10,20, 400×300), it spans x 110..508 and y 102..400.
    const int left = corner.x() + design.left();
    const int right = corner.x() + design.width() + 8;
    const int top = corner.y() + design.top() + 32;
    const int bottom = corner.y() + design.top() + design.height() + 30;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

void GoodsPreview::tick() {
    const QPoint pointer = window_.shell().pointerPosition();
    // Before the first click there is no window, so a tick only hides and stops the timer.
    if (preview_ && listArea().contains(pointer)) {
        // The window sits 15 pixels right of and 5 pixels below the pointer.
        preview_->move(pointer + kPointerOffset);
        preview_->show();
    } else {
        hidePreview();
    }
}

void GoodsPreview::hidePreview() {
    timer_.stop();
    if (preview_) preview_->hide();
}

}  // namespace orvanix
