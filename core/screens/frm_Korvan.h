/*
 * Declares the about dialog. Its widgets are public pointers set by the constructor, and its slots
 * hold the load and click handlers.
 */
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace core {

// The about box.
class frm_Korvan : public QDialog {
    Q_OBJECT
public:
    explicit frm_Korvan(QWidget *parent = nullptr);

    QLabel *lblVersiyon = nullptr;
    QLabel *lblWeb = nullptr; // the maker's web address
    QPushButton *XPButton1 = nullptr;

public slots:
    void Form_Load();
    void lblWeb_Click();
    void XPButton1_Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Set on the first show so that Form_Load runs only once.
    bool m_loaded = false;
};

} // namespace core
