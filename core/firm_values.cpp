/*
 * Fills one process-wide firm record from the active institution's personnel database and looks up
 * code descriptions in the fixed-values database. The record is a function-local static reached
 * through firmValues(), so every caller shares it and resetFirmValues clears it for all of them.
 * Each reader follows the same order: open the database and read one snapshot inside Trap, then
 * close the recordset and the database after Trap returns. The count and description lookups show
 * a busy pointer while they run.
 */
#include "firm_values.h"

#include "database.h"
#include "error_box.h"
#include "keyboard.h"
#include "value_utils.h"

#include "platform/error.h"

#include <limits>

namespace core {

namespace {

// Restores the default pointer however the work ends.
struct BusyPointer {
    BusyPointer() { SetBusyCursor(); }
    ~BusyPointer() { SetDefaultCursor(); }
};

// Maps a parameter kind to the table that holds its code descriptions. Any other kind gives an
// empty name, and ParametreAciklamasiOku then returns without opening a database.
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

FirmValues &firmValues()
{
    static FirmValues values;
    return values;
}

// Assigns a default-built record over the static one, so references handed out earlier stay valid
// and see the cleared fields.
void resetFirmValues() { firmValues() = FirmValues{}; }

QString SskNoFormatla(const QString &sskNo)
{
    const QString s = sskNo.trimmed();
    // The pieces take 24 characters in all, and anything after them is dropped. A short input
    // leaves empty pieces: "12345" gives "1-2345-----".
    static constexpr int lengths[] = {1, 5, 2, 9, 3, 2, 2};
    QStringList pieces;
    int from = 0;
    for (const int length : lengths) {
        pieces << s.mid(from, length);
        from += length;
    }
    return pieces.join(QLatin1Char('-'));
}

void AktifKurumBilgileriOku()
{
    Database db;
    Recordset rs;
    Trap(QStringLiteral("AktifKurumBilgileriOku"), [&] {
        db = OpenDataDb(dbPersonel, 0);
        if (!db.isOpen())
            return;
        rs = db.openSnapshot(QStringLiteral("Select * from Firma"));
        // An empty Firma table leaves every field of the record as it was.
        if (rs.eof())
            return;
        FirmValues &f = firmValues();
        auto text = [&rs](const char *column) { return NzText(rs.value(QLatin1String(column))); };
        f.IsverenAdSoyad = text("isverenAdSoyad");
        f.IsyeriAdi = text("isyeriAdi");
        f.IsyeriUnvani = text("isyeriUnvani");
        // The six parts are joined by single blanks, so an empty part still adds its blank to the
        // address.
        f.IsyeriAdresi = QStringList{text("caddeSokak"), text("binaNO"), text("semtMevki"), text("bucakKoy"),
                                     text("ilceAdi"), text("ilAdi")}
                             .join(QLatin1Char(' '));
        f.VergiDairesi = text("vergiDairesi");
        f.VergiNosu = text("vergiNosu");
        f.SskNoFormatli = SskNoFormatla(text("sskNo"));
    });
    CloseRecordset(rs);
    CloseDatabase(db);
}

void personelSayisi()
{
    // The count is cleared before the checks, so having no active institution (number 0) or a
    // failed read leaves it at 0.
    firmValues().KayitliPersonelSayisi = 0;
    if (data().AktifKurumNo == 0)
        return;
    BusyPointer busy;
    Database db;
    Recordset rs;
    Trap(QStringLiteral("personelSayisi"), [&] {
        db = OpenDataDb(dbPersonel, 0);
        if (!db.isOpen())
            return;
        rs = db.openSnapshot(QStringLiteral("select count(1) as say from PersonelBilgi;"));
        if (rs.eof())
            return;
        const double say = NumOrZeroValue(rs.value(QStringLiteral("say")));
        // A count above 32767 raises an overflow error instead of wrapping when it is cast to
        // qint16.
        if (say > std::numeric_limits<qint16>::max())
            throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
        firmValues().KayitliPersonelSayisi = qint16(say);
    });
    CloseRecordset(rs);
    CloseDatabase(db);
}

QString ParametreAciklamasiOku(quint8 code, qint32 kind)
{
    QString result;
    const QString table = codeTable(kind);
    // A code of 0 or an unknown kind returns an empty text without any database work.
    if (code == 0 || table.isEmpty())
        return result;
    BusyPointer busy;
    Database db;
    Recordset rs;
    Trap(QStringLiteral("ParametreAciklamasiOku"), [&] {
        db = OpenDataDb(dbSabit);
        if (!db.isOpen())
            return;
        // The table name comes only from codeTable's fixed list, and the code is bound as a
        // parameter.
        rs = db.openSnapshot(QStringLiteral("select * from ") + table + QStringLiteral(" where TanimKodu=?"),
                             {int(code)});
        if (!rs.eof())
            result = NzText(rs.value(QStringLiteral("TanimAciklamasi")));
    });
    CloseRecordset(rs);
    CloseDatabase(db);
    // Stays empty when no row has this code or the database could not be opened.
    return result;
}

} // namespace core
