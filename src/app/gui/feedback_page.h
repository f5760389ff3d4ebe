#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace orvanix {

class MainWindow;
struct ProcessState;

// The tab page that shows the feedback page.
inline constexpr int kFeedbackPage = 4;

// The plugin file that holds the feedback web view, relative to the run
// directory.
inline const QString kFeedbackPluginFile = QStringLiteral("plugins/liborvanix_feedback_view.so");

// Page 4's frame 超文本浏览框_反馈, which takes the feedback view, and its notice
// 反馈提示, shown until the view is there.
struct FeedbackFrame {
    QWidget* frame = nullptr;
    QLabel* notice = nullptr;
};

// The address of the maker's feedback page.
QString feedbackPageAddress();

// Shows the feedback page in page 4's frame 超文本浏览框_反馈. The first call
// loads the web view plugin from the run directory and puts its view into the
// frame; every call navigates the view to the feedback page anew. Without the
// plugin the frame keeps its notice 反馈提示. While the window is not yet on
// screen (the start-up restore), this waits until it is. GUI thread only.
void showFeedbackPage(MainWindow& window);

// Call before the application object exists: when the start will restore the
// feedback page, the main window is made to draw through the GPU from the start,
// as the web view needs, so that the view does not replace its native window.
void prepareFeedbackPageAtStart(ProcessState& state);

}  // namespace orvanix
