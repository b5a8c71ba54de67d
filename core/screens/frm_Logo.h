#pragma once
#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

namespace core {

// The logo strip above the main window: dragging it moves the main window
// and the open child screen along; minimising it hides both.
class frm_Logo : public QWidget {
    Q_OBJECT
public:
    explicit frm_Logo(QWidget *parent = nullptr);

    QPushButton *XPButton4 = nullptr; // "_"
    QPushButton *XPButton1 = nullptr; // "X"
    QLabel *lblVersiyon = nullptr;
    QLabel *lblKurum = nullptr;

    // Moves the strip; the main window and the child screen follow.
    void moveStrip(const QPoint &topLeft);
    // Puts the main window below the strip.
    void placeMainWindow();

public slots:
    void Form_Load();
    void XPButton4_Click();
    void XPButton1_Click();
    void Form_Resize();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QPoint m_grab;
    bool m_hidden = false; // the main window was hidden with the strip
};

// The one logo strip, made on first use; destroyed with the main window.
frm_Logo *logoStrip();
void destroyLogoStrip();

} // namespace core
