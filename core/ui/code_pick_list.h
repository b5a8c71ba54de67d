#pragma once
// The pick list of codes that a code field opens over its screen (XPFrm):
// the lines of a code table in lstBox with its "Seç" and "İptal" buttons.
// Hidden until the screen shows it. The keyboard works it too: digits typed
// go to the line of that code, Enter takes the chosen line (or says that no
// line has the typed code), Escape is "İptal".
#include "core/model/database.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>

class QKeyEvent;
class QListWidget;
class QPushButton;

namespace core {

class KodSecimListesi : public QFrame {
    Q_OBJECT
public:
    // The buttons' object names; `iptalOnde` puts "İptal" first, else "Seç"
    // and "İptal" stand at the right.
    KodSecimListesi(QWidget *parent, const QString &secAdi, const QString &iptalAdi, bool iptalOnde);

    QListWidget *lstBox = nullptr;
    QPushButton *sec = nullptr;
    QPushButton *iptal = nullptr;

    // The list from sabit.mdb through `satirlar`; a failure goes to the
    // error box under "ListeDoldur", leaves the list empty and gives false.
    // The frame widens to show its longest line whole, as far as its screen
    // allows; a longer line wraps.
    bool ListeDoldur(const std::function<QStringList(Database &sabit)> &satirlar);

    // True, after saying so, when a list read whole holds no line: the
    // screen then does not open it.
    bool bosIseBildir() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // "Seç" or a double click on a line.
    void secildi();
    void iptalEdildi();

private:
    // Widens the frame to its longest line, within its screen.
    void sigdir();
    // Handles the keys of the list; true when the key is spent.
    bool tus(QKeyEvent *event);
    QString m_yazilan; // the digits typed since the last other key
};

} // namespace core
