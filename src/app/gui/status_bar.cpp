/*
 * Builds the status bar as six framed labels laid out side by side, followed by a stretch, each
 * with a fixed width from kWidths and its start text from kStartTexts. The progress bar is a child
 * of the bar but is kept out of the layout: resizeEvent places it by hand at the right end, over
 * part 5, and it stays hidden until showProgress is called. The part and tooltip accessors index
 * the labels and ignore part numbers outside 0..kParts-1.
 */
#include "app/gui/status_bar.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <algorithm>

namespace orvanix {

namespace {
// Start texts in part order: entry i becomes the text of label i, so the captions sit at indices
// 0, 2 and 4.
const std::array<const char*, StatusBar::kParts> kStartTexts{
    "状态：", "空闲", "列表数量：", "0", "说明：", "绿色无毒 永久免费 欢迎使用！"};
}

StatusBar::StatusBar(QWidget* parent) : QWidget(parent), progress_(new QProgressBar(this)) {
    setObjectName(QStringLiteral("状态条1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each label is named 状态条1_0 through 状态条1_5, so the skin's style sheet can reach single parts.
    for (int i = 0; i < kParts; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kStartTexts[i]), this);
        label->setObjectName(QStringLiteral("状态条1_%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(kWidths[i]);
        // Only the skin's padding beside the text: the frame's usual indent would
        // cut the captions of the narrow parts.
        label->setIndent(0);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        layout->addWidget(label);
        parts_[i] = label;
    }
    layout->addStretch(1);
    progress_->setObjectName(QStringLiteral("搜索进度"));
    progress_->setAccessibleName(QStringLiteral("搜索进度"));
    progress_->setTextVisible(false);
    progress_->hide();
}

void StatusBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Inside the window even where part 5 runs past its edge.
    const int right = parentWidget() ? std::min(width(), parentWidget()->width()) : width();
    constexpr int kWidth = 160;
    // The bar sits 4 px in from the right edge and 5 px down, and is never less than 6 px tall. A
    // 30 px high status bar gives it a height of 30 - 10 = 20 px.
    progress_->setGeometry(right - kWidth - 4, 5, kWidth, std::max(6, height() - 10));
}

void StatusBar::showProgress(int done, int planned) {
    if (planned < 0) {
        // A range of 0..0 makes QProgressBar show its busy animation instead of an amount.
        progress_->setRange(0, 0);
    } else {
        // A planned count of 0 is raised to 1 so the range is never empty, and done is capped at
        // the maximum. showProgress(5, 3) therefore fills the bar 3 of 3, while the tooltip still
        // reads "5 / 3 页".
        progress_->setRange(0, std::max(planned, 1));
        progress_->setValue(std::min(done, std::max(planned, 1)));
    }
    progress_->setToolTip(planned < 0 ? QString()
                                      : QStringLiteral("%1 / %2 页").arg(done).arg(planned));
    progress_->show();
    // Raised because it overlaps part 5's label, which would otherwise draw over it.
    progress_->raise();
}

void StatusBar::hideProgress() {
    progress_->hide();
}

void StatusBar::setPart(int part, const QString& text) {
    // Out-of-range part numbers are ignored here, and part() returns an empty string for them.
    if (part >= 0 && part < kParts) parts_[part]->setText(text);
}

QString StatusBar::part(int part) const {
    return part >= 0 && part < kParts ? parts_[part]->text() : QString();
}

void StatusBar::setPartToolTip(int part, const QString& text) {
    if (part >= 0 && part < kParts) parts_[static_cast<std::size_t>(part)]->setToolTip(text);
}

QString StatusBar::partToolTip(int part) const {
    return part >= 0 && part < kParts ? parts_[static_cast<std::size_t>(part)]->toolTip()
                                      : QString();
}

}  // namespace orvanix
