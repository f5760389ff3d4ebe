#pragma once

class QComboBox;
class QTabWidget;
class QWidget;

namespace orvanix {

struct FeedbackFrame;

// Builders for the controls the main window owns itself, each placing its
// controls at their fixed design positions and naming them: the controls above
// the pages (returning the skin combo) and the feedback page.
QComboBox* buildTopControls(QWidget& window);
FeedbackFrame buildFeedbackPage(QTabWidget& tabs);

}  // namespace orvanix
