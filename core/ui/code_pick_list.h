#pragma once
// The pick list of codes that a code field opens over its screen (XPFrm):
// the lines of a code table in lstBox with its "Seç" and "İptal" buttons.
// Hidden until the screen shows it.
#include "core/model/database.h"

#include <QFrame>
#include <QString>
#include <QStringList>
#include <functional>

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
    // error box under "ListeDoldur" and leaves the list empty.
    void ListeDoldur(const std::function<QStringList(Database &sabit)> &satirlar);

signals:
    // "Seç" or a double click on a line.
    void secildi();
    void iptalEdildi();
};

} // namespace core
