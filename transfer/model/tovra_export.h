#pragma once
// The month's payroll costs as expense lines of the bookkeeping program's
// ledger (IDHTABLO of the firm's IDH file), and the marks of Ent.ini.
#include "core/model/firma.h"
#include "platform/db/sibling_file.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace platform::db {
class Database;
}

namespace transfer {

// The tax number as the firm list holds it: trimmed, without blanks and "-".
QString tovraVergiNo(const QString &vergiNosu);
// The day before the first of the next month.
QDate donemSonu(int yil, int ay);
// The Ent.ini key of the period: month name and year text ("Aralık2009").
QString entKey(int ay, const QString &yilText);

// The firm's ledger: YOL/FRM<FIRMA_SIRA>/IDH<FIRMA_CDY>.mdb of the FIRTABLO
// row whose FIRMA_VNO equals the tax number; none when no row does.
std::optional<QString> tovraDefterYolu(platform::db::SiblingFile &firbil, const QString &yol, const QString &vergiNo);

// One expense line.
struct DefterSatiri {
    QString tcno;
    double tutar = 0;
    QDate tarih;
    QString aciklama;
    QString hesap; // "137", "138", "139"
    QString grup = QStringLiteral("01");
};

// A person's lines of the month.
struct KisiSatirlari {
    QString tcno;
    QString adSoyad; // first name, a blank, surname
    QVector<DefterSatiri> satirlar;
};

struct TovraDonem {
    int yil = 0;
    int ay = 0;
    QStringList listedekiler;   // identity numbers of the documents screen's list
    bool brutUcret = false;     // 137
    bool sgkIsverenPayi = false; // 138
    bool issizlikIsverenPayi = false; // 139
    // The institution's record and the employer unemployment rate of the law
    // set in force for the month: what a month that kept no rates of its own
    // (brought in from outside the program) is priced at.
    std::optional<core::Firma> firma;
    core::Oran isverenIssizlikOrani;
};

// The month rows of PersonelPuantaj ordered by SGK number; rows of persons
// off the list are left out. `aylikSatir` is the number of month rows.
// The employer lines are the landscape payroll's employer columns for the
// SGK status the month was worked out with and the rates it was priced at:
// a worker's SGK line the three premium shares, a pensioner's his
// short-term and support premium shares, each of the SGK base in kuruş; the
// unemployment line the employer's share as the month stores it (for a
// month that stores none, the base at its rate; none where unemployment
// insurance did not apply).
QVector<KisiSatirlari> tovraSatirlari(platform::db::Database &personel, const TovraDonem &donem, int *aylikSatir = nullptr);

// A ledger row: its place in the ledger and its columns.
struct DefterKaydi {
    qint64 id = 0;
    QVariantMap values;
};

// IDHTABLO of one ledger file, read whole; writes inside a transaction.
class Defter {
public:
    virtual ~Defter() = default;
    virtual QString path() const = 0;
    // False for a ledger this program cannot write.
    virtual bool yazilabilir() const = 0;
    virtual QVector<DefterKaydi> kayitlar() = 0;
    virtual void ekle(const QVariantMap &values) = 0;
    virtual void degistir(qint64 id, const QVariantMap &values) = 0;
    virtual void basla() = 0;
    virtual void onayla() = 0;
    virtual void geriAl() noexcept = 0;
};

using DefterAcici = std::function<std::unique_ptr<Defter>(const QString &path)>;
// Opens the ledger through the installed opener. The program's own opener
// gives a ledger that refuses writing: no engine writes the bookkeeping
// program's Jet files safely. A missing file fails with ErrFileNotFound.
std::unique_ptr<Defter> defterAc(const QString &path);
// An empty opener puts the program's own back.
void setDefterAcici(DefterAcici acici);

// Writes the line: the row of the same voucher ("PB" + identity number),
// date and account is overwritten and keeps its IDH_SIRA; otherwise a row
// is added with the largest IDH_SIRA + 1 as "0000".
void IGHmdb_Yaz(Defter &defter, const DefterSatiri &satir);

} // namespace transfer
