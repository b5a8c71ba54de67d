/*
 * Loads an institution's employer details into one process-wide FirmValues, counts its personnel
 * rows and looks up code descriptions in the fixed database. readFirmValues opens the
 * institution's personnel database, reads the Firma record through FirmaOku and copies chosen
 * fields through Firma::alan, which throws for a column the table lacks. codeDescription maps a
 * kind to its table first, so an unknown kind gives the empty text without any query.
 */
#include "core/model/firm_values.h"

#include "core/model/database.h"
#include "core/model/firma.h"
#include "core/base/value_utils.h"

#include "platform/error.h"

#include <limits>

namespace core {

namespace {

// Any number other than the four CodeKind values gives the empty name, which both codeDescription
// overloads take to mean "no table".
QString codeTable(qint32 kind)
{
    switch (kind) {
    case kodGelir:
        return QStringLiteral("GelirTanimlari");
    case kodGider:
        return QStringLiteral("GiderTanimlari");
    case kodIstenAyrilma:
        return QStringLiteral("IstenAyrilmaNedenleri");
    case kodEksikGun:
        return QStringLiteral("EksikGunNedenleri");
    default:
        return QString();
    }
}

} // namespace

// A function-local static, so the whole process shares one FirmValues, built on first use;
// resetFirmValues assigns a default-built value over it.
FirmValues &firmValues()
{
    static FirmValues values;
    return values;
}

void resetFirmValues() { firmValues() = FirmValues{}; }

// Seven pieces always give six dashes: "1234567" gives "1-23456-7----" and an empty number gives
// "------".
QString SskNoFormatla(const QString &sskNo) { return SskNoParcalari(sskNo.trimmed()).join(QLatin1Char('-')); }

// If the database does not open or Firma has no row, it returns without touching firmValues().
void readFirmValues(int kurumNo)
{
    Database db = openDatabase(dbPersonel, kurumNo);
    if (!db.isOpen())
        return;
    const std::optional<Firma> firma = FirmaOku(db);
    if (!firma)
        return;
    // In this order; a column the table lacks stops the load there.
    FirmValues &f = firmValues();
    // Every read goes through Firma::alan, which throws ErrItemNotFound for a column in
    // eksikKolonlar; fields assigned before the throw keep their new values.
    auto text = [&firma](QString Firma::*member) { return firma->alan(member); };
    f.IsverenAdSoyad = text(&Firma::isverenAdSoyad);
    f.IsyeriAdi = text(&Firma::isyeriAdi);
    f.IsyeriUnvani = text(&Firma::isyeriUnvani);
    // The six parts are joined with single spaces even when empty: only ilAdi "Ankara" gives five
    // spaces then "Ankara".
    f.IsyeriAdresi = QStringList{text(&Firma::caddeSokak), text(&Firma::binaNO), text(&Firma::semtMevki),
                                 text(&Firma::bucakKoy), text(&Firma::ilceAdi), text(&Firma::ilAdi)}
                         .join(QLatin1Char(' '));
    f.VergiDairesi = text(&Firma::vergiDairesi);
    f.VergiNosu = text(&Firma::vergiNosu);
    f.SskNoFormatli = SskNoFormatla(text(&Firma::sskNo));
}

qint16 countPersonel(int kurumNo)
{
    Database db = openDatabase(dbPersonel, kurumNo);
    if (!db.isOpen())
        return 0;
    Recordset rs = db.openSnapshot(QStringLiteral("select count(1) as say from PersonelBilgi;"));
    if (rs.eof())
        return 0;
    const double say = NumOrZeroValue(rs.value(QStringLiteral("say")));
    // The count arrives as a double; above 32767 it throws ErrOverflow instead of wrapping in the
    // qint16 cast.
    if (say > std::numeric_limits<qint16>::max())
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    return qint16(say);
}

QString codeDescription(Database &db, quint8 code, qint32 kind)
{
    const QString table = codeTable(kind);
    if (table.isEmpty())
        return QString();
    // Only the table name from codeTable is pasted into the SQL; the code goes in as a bound
    // parameter.
    Recordset rs = db.openSnapshot(QStringLiteral("select * from ") + table + QStringLiteral(" where TanimKodu=?"),
                                   {int(code)});
    return rs.eof() ? QString() : NzText(rs.value(QStringLiteral("TanimAciklamasi")));
}

QString codeDescription(quint8 code, qint32 kind)
{
    // Code 0 or an unknown kind returns before the database is opened; the overload taking a
    // Database does query code 0.
    if (code == 0 || codeTable(kind).isEmpty())
        return QString();
    Database db = openDatabase(dbSabit);
    if (!db.isOpen())
        return QString();
    return codeDescription(db, code, kind);
}

} // namespace core
