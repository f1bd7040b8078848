#pragma once
// The live drag of the main window's three splitters: a press on a splitter (any button)
// hides it and shows its grey drag bar picSplitter(1..3) in its place; the bar follows the
// mouse within the splitter's limits; the release puts the splitter where the bar is, lays
// the window out and writes the position to the settings. One drag at a time.
#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QEvent;
class QFrame;
class QWidget;

namespace mainwindow {

class SplitterDrag : public QObject {
    Q_OBJECT
public:
    // What the drag needs of the window.
    struct Host {
        QWidget* window = nullptr;       // its outer width limits the vertical splitter
        QFrame* vertical = nullptr;      // imgSplitterVertical
        QFrame* horizontal = nullptr;    // imgSplitterHorizontal
        QFrame* params = nullptr;        // imgSplitterHorizontalParams
        QWidget* templatePane = nullptr; // contTemplateComponent
        std::function<int()> clientHeight;   // H in twips
        std::function<void()> layout;        // the window's Resize handler
        std::function<void()> horBarMoved;   // the parameters splitter was released
        // Where the parameters splitter and the info-pane splitter go back to (ResetSplitters):
        // the top of tabCode and of tlbDebugPane as laid out last.
        std::function<int()> codeTabTop;
        std::function<int()> debugPaneBarTop;
        std::function<bool()> infoPaneOpen;
    };

    // Creates the three drag bars beside their splitters (hidden, grey) and watches both.
    explicit SplitterDrag(Host host, QObject* parent = nullptr);

    // picSplitter(1) vertical, (2) info pane, (3) parameters.
    QFrame* picSplitter(int index) const;
    bool bSplitterDragging() const { return m_active != 0; }

    // Ends a drag and puts every splitter back at the edges of the panes as laid out last.
    void ResetSplitters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int splitterIndex(QObject* o) const;
    int barIndex(QObject* o) const;
    QFrame* splitter(int index) const;
    void press(int index, double xTwips, double yTwips);
    void move(int index, double xTwips, double yTwips);
    void release(int index);
    void endGrab();

    Host m_host;
    std::array<QFrame*, 4> m_bars{};  // 1-based
    int m_active = 0;                  // the splitter being dragged, 0 none
};

}  // namespace mainwindow
