#include "app/gui/main_window_pages.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/gui/feedback_page.h"
#include "base/gui/design_controls.h"

namespace orvanix {

QComboBox* buildTopControls(QWidget& window) {
    auto* skin =
        named(combo(&window, "组合框_皮肤",
                    texts({"皮肤一", "皮肤二", "皮肤三", "皮肤四", "皮肤五"}), 784, 3, 80, 22),
              "皮肤");
    auto* contactSmall = named(place<QLabel>(&window, "图片框3", 656, 3, 22, 22), "联系方式");
    contactSmall->setPixmap(QPixmap(QStringLiteral(":/orvanix/contact-small.png")));
    auto* contactWide = named(place<QLabel>(&window, "图片框1", 686, 3, 90, 22), "联系方式");
    contactWide->setPixmap(QPixmap(QStringLiteral(":/orvanix/contact-wide.png")));
    // Hosts the maker's usage page; too small to show anything.
    place<QWidget>(&window, "超文本浏览框1", 872, 0, 48, 24);
    // A scratch box, mostly above the client area.
    place<QLineEdit>(&window, "编辑框1", 648, -16, 32, 24)->hide();
    return skin;
}

FeedbackFrame buildFeedbackPage(QTabWidget& tabs) {
    QWidget* p = designPage(tabs, "反馈留言");
    FeedbackFrame feedback;
    // The feedback page's view goes into this frame when the page is first shown.
    feedback.frame = place<QWidget>(p, "超文本浏览框_反馈", 56, 32, 800, 496);
    feedback.notice = new QLabel(QStringLiteral("反馈页面正在准备中……"), feedback.frame);
    feedback.notice->setObjectName(QStringLiteral("反馈提示"));
    feedback.notice->setAlignment(Qt::AlignCenter);
    feedback.notice->setGeometry(0, 0, 800, 496);
    return feedback;
}

}  // namespace orvanix
