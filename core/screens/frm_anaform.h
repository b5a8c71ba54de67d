#pragma once
#include <QLabel>
#include <QString>
#include <QWidget>

class QFrame;
class QPushButton;
class QStatusBar;

namespace core {

class VerticalMenu;

// A label that reports a click.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A release clicks only after a press here: the release of a click
    // that closed a screen above does not.
    bool m_pressed = false;
};

// The main window: the menu that opens one child screen at a time, the news
// panel, the labels of the institution, user and personnel count, and the
// first activation (login, institution, daily version check, first set-up).
class frm_anaform : public QWidget {
    Q_OBJECT
public:
    explicit frm_anaform(QWidget *parent = nullptr);

    QPushButton *XPButton1 = nullptr; // KURUM SEÇ
    VerticalMenu *VerticalMenu1 = nullptr;
    QFrame *frmWeb = nullptr;
    QWidget *WebBrowser1 = nullptr; // the page view, made when news arrives
    QPushButton *Command2 = nullptr;
    QLabel *lblUser = nullptr;
    ClickLabel *lblPersonel = nullptr;
    QPushButton *cmdVersiyonNew = nullptr;
    ClickLabel *Label1 = nullptr;
    QLabel *lblKurum = nullptr;
    ClickLabel *lblKORVAN = nullptr;
    QStatusBar *StatusBar1 = nullptr;

    // True until the first activation has started.
    bool firstActivationPending() const { return m_firstActivation; }

public slots:
    void Form_Load();
    void Form_Activate();
    void ShowMainLabels();
    void VerticalMenu1_MenuItemClick(int group, int item);
    void XPButton1_Click();
    void Command2_Click();
    void lblPersonel_Click();
    void cmdVersiyonNew_Click();
    void Label1_Click();
    void lblKORVAN_Click();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void firstActivation();
    void everyActivation();
    void loadNews();
    void newsArrived(const QByteArray &html, const QUrl &url);
    // Opens a registered screen as the child screen; says so in the status
    // bar when no screen of that name is part of the program yet.
    void openScreen(const QString &name, const QString &rightsCode, bool atLeftEdge, const QString &silent,
                    const QString &strValue = QString());

    bool m_loaded = false;
    bool m_firstActivation = false;
    bool m_activating = false;
    bool m_notesShown = false; // the version notes shown this run, their mark not kept
};

// The one main window, made on first use.
frm_anaform *anaform();
// Loads and shows the main window modeless (with its logo strip).
void showMainWindow();
// Closes and deletes the main window and its logo strip (tests).
void destroyMainWindow();

// The first-setup test: true when the active institution's workplace name is
// filled in.
bool IlkKurulumKontrol();
// True when the page holds an element whose id is "atlm".
bool pageHasNews(const QByteArray &html);
// Starts the remote-support program, or opens its download address.
void StartRemoteSupport();

} // namespace core
