#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

class QProgressBar;

namespace orvanix {

// The six-part status bar `状态条1`. Parts 0, 2 and 4 are fixed captions; the
// program writes the search status to part 1, the row count to part 3 and the
// page or source description to part 5.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kParts = 6;
    static constexpr std::array<int, kParts> kWidths{40, 100, 65, 50, 40, 700};

    explicit StatusBar(QWidget* parent);

    void setPart(int part, const QString& text);
    QString part(int part) const;
    // The tooltip of a part (how the sources of the last search did, on part 1).
    void setPartToolTip(int part, const QString& text);
    QString partToolTip(int part) const;

    // The slim bar "搜索进度" at the right end, over part 5: pages done of pages
    // planned (planned below 0: busy, amount unknown). Hidden until shown.
    void showProgress(int done, int planned);
    void hideProgress();
    QProgressBar& progressBar() { return *progress_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::array<QLabel*, kParts> parts_{};
    QProgressBar* progress_;
};

}  // namespace orvanix
