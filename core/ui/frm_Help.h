#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core {

// The help window: shows the help text of the screen named by Wform.
class frm_Help : public QDialog {
    Q_OBJECT
public:
    explicit frm_Help(QWidget *parent = nullptr);

    // The help key; the calling screen sets it before showing the window.
    QString Wform;

    QPlainTextEdit *txtHelp = nullptr;
    QLabel *Label1 = nullptr;          // Kapat
    QLineEdit *Text1 = nullptr;        // the key while the window is open
    QPushButton *XPButton1 = nullptr;  // save

public slots:
    void Form_Load();
    void LoadHelpText(const QString &key);
    void Label1_Click();
    void XPButton1_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

// Sets the key and shows the help window modally over the calling screen.
void ShowHelp(QWidget *owner, const QString &key);

} // namespace core
