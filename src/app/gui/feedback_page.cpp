#include "app/gui/feedback_page.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPluginLoader>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/gui/feedback_view_interface.h"
#include "app/gui/main_window.h"
#include "base/file_locations.h"
#include "base/process_state.h"
#include "base/settings.h"
#include "base/settings_conversion.h"
#include "web/endpoints.h"

namespace orvanix {

namespace {

const QString kViewName = QStringLiteral("反馈网页");
// The frame's view once it is made (a QObject*).
constexpr const char* kViewProperty = "feedbackView";
constexpr const char* kLoadTried = "feedbackPluginTried";
constexpr const char* kPluginProperty = "feedbackPlugin";
constexpr const char* kWaitingForShow = "feedbackWaitingForShow";
// Makes the windows created while it is set draw through the GPU.
constexpr const char* kWidgetsRhi = "QT_WIDGETS_RHI";

// The plugin's entry object; nullptr (and `error` says why) when the plugin
// file is missing, cannot be loaded or does not offer the view.
QObject* loadPlugin(QString& error) {
    const QString directory = QString::fromStdString(processState().runDirectory);
    QPluginLoader loader(QDir(directory).filePath(kFeedbackPluginFile));
    QObject* instance = loader.instance();
    if (!instance) {
        error = loader.errorString();
    } else if (!qobject_cast<FeedbackViewPlugin*>(instance)) {
        error = QStringLiteral("the plugin does not offer a feedback view");
        instance = nullptr;
    }
    return instance;
}

// The plugin's entry object for a view made by it.
FeedbackViewPlugin* pluginOf(QWidget* view) {
    return qobject_cast<FeedbackViewPlugin*>(view->property(kPluginProperty).value<QObject*>());
}

// Runs `step` once the event loop has turned, unless the window was closed
// meanwhile.
template <typename Step>
void afterEvents(MainWindow& window, Step step) {
    QTimer::singleShot(0, &window, [&window, step] {
        if (window.isVisible()) step();
    });
}

// The web engine starts in steps with the event loop turning between them
// (load the plugin; make the view; put it into the frame; load the page): a close
// that arrives while one step runs is handled before the next, and a closed window
// starts nothing more. Done in one go, the close waited in the queue until the
// view's first paint had replaced the window's native handle (the view needs
// another kind of surface), and was then dropped as meant for a window that no
// longer exists: the process stayed behind.
void startView(MainWindow& window, const FeedbackFrame& feedback) {
    QString error;
    QObject* instance = loadPlugin(error);
    QLabel* notice = feedback.notice;
    if (!instance) {
        notice->setToolTip(error);
        return;
    }
    QWidget& frame = *feedback.frame;
    afterEvents(window, [&window, &frame, notice, instance] {
        QWidget* view = qobject_cast<FeedbackViewPlugin*>(instance)->createView(&frame);
        view->hide();
        view->setProperty(kPluginProperty, QVariant::fromValue(instance));
        afterEvents(window, [&window, &frame, notice, view] {
            view->setObjectName(kViewName);
            frame.setProperty(kViewProperty, QVariant::fromValue<QObject*>(view));
            auto* layout = new QVBoxLayout(&frame);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            notice->hide();
            view->show();
            afterEvents(window,
                        [view] { pluginOf(view)->load(view, QUrl(feedbackPageAddress())); });
        });
    });
}

}  // namespace

QString feedbackPageAddress() {
    return QString::fromStdString(endpointOrigin(endpointHost(Endpoint::maker))) +
           QStringLiteral("/orvlune/access/index.php");
}

namespace {

// Runs the feedback page's first showing once the window is on screen, so a
// start restored onto page 4 shows its window before the web engine loads.
class ShowWhenVisible : public QObject {
public:
    explicit ShowWhenVisible(MainWindow& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            // The window has its native surface now; later windows and the
            // programs this one starts draw as usual.
            qunsetenv(kWidgetsRhi);
            window_.removeEventFilter(this);
            window_.feedbackFrame().frame->setProperty(kWaitingForShow, false);
            QTimer::singleShot(0, &window_, [window = &window_] { showFeedbackPage(*window); });
            deleteLater();
        }
        return false;
    }

private:
    MainWindow& window_;
};

}  // namespace

// The web view draws through the GPU. A window whose native surface was made for
// plain drawing gets a new native handle when the view first paints, and a close
// the window manager sends meanwhile goes to the handle that is gone: it is lost
// and the process stays. A start onto the feedback page makes the window with the
// surface the view needs (Qt reads this once, before the window is made). Only
// read here: the file locations are settled later, as the window can tell.
void prepareFeedbackPageAtStart(ProcessState& state) {
    state.settingsPath = fileLocations().settingsFile();
    if (toInteger(readSetting(setting::kPage)) == kFeedbackPage) qputenv(kWidgetsRhi, "1");
}

void showFeedbackPage(MainWindow& window) {
    const FeedbackFrame& feedback = window.feedbackFrame();
    QWidget* frame = feedback.frame;
    if (!frame) return;
    if (!window.isVisible()) {
        if (!frame->property(kWaitingForShow).toBool()) {
            frame->setProperty(kWaitingForShow, true);
            new ShowWhenVisible(window);
        }
        return;
    }
    auto* view = qobject_cast<QWidget*>(frame->property(kViewProperty).value<QObject*>());
    if (!view) {
        // The plugin is looked for once; a window without it keeps its notice. While
        // the view is being made, its last step loads the page.
        if (frame->property(kLoadTried).toBool()) return;
        frame->setProperty(kLoadTried, true);
        startView(window, feedback);
        return;
    }
    if (FeedbackViewPlugin* plugin = pluginOf(view))
        plugin->load(view, QUrl(feedbackPageAddress()));
}

}  // namespace orvanix
