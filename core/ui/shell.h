#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTextBrowser;

namespace core {

// A page of the program folder (the notes of this version) shown in a
// window of the program, where the desktop has no program to open it.
class frm_Sayfa : public QDialog {
    Q_OBJECT
public:
    explicit frm_Sayfa(const QString &path, QWidget *parent = nullptr);

    QTextBrowser *txtSayfa = nullptr;
    QPushButton *BtnExit = nullptr; // Kapat
};

// Opens a file or web address with the desktop's opener. A missing file
// opens nothing and is not reported. Where the desktop has no opener, a page
// (html, txt) is shown in frm_Sayfa, and anything else is named in a message
// with its file or address.
void ShellOpen(const QString &fileOrAddress);

} // namespace core
