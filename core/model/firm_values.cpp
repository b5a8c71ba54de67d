#include "core/model/firm_values.h"

#include "core/model/database.h"
#include "core/base/value_utils.h"

#include "platform/error.h"

#include <limits>

namespace core {

namespace {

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

void resetFirmValues() { firmValues() = FirmValues{}; }

QString SskNoFormatla(const QString &sskNo)
{
    const QString s = sskNo.trimmed();
    static constexpr int lengths[] = {1, 5, 2, 9, 3, 2, 2};
    QStringList pieces;
    int from = 0;
    for (const int length : lengths) {
        pieces << s.mid(from, length);
        from += length;
    }
    return pieces.join(QLatin1Char('-'));
}

void readFirmValues(int kurumNo)
{
    Database db = openDatabase(dbPersonel, kurumNo);
    if (!db.isOpen())
        return;
    Recordset rs = db.openSnapshot(QStringLiteral("Select * from Firma"));
    if (rs.eof())
        return;
    FirmValues &f = firmValues();
    auto text = [&rs](const char *column) { return NzText(rs.value(QLatin1String(column))); };
    f.IsverenAdSoyad = text("isverenAdSoyad");
    f.IsyeriAdi = text("isyeriAdi");
    f.IsyeriUnvani = text("isyeriUnvani");
    f.IsyeriAdresi = QStringList{text("caddeSokak"), text("binaNO"), text("semtMevki"), text("bucakKoy"),
                                 text("ilceAdi"), text("ilAdi")}
                         .join(QLatin1Char(' '));
    f.VergiDairesi = text("vergiDairesi");
    f.VergiNosu = text("vergiNosu");
    f.SskNoFormatli = SskNoFormatla(text("sskNo"));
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
    if (say > std::numeric_limits<qint16>::max())
        throw platform::Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    return qint16(say);
}

QString codeDescription(quint8 code, qint32 kind)
{
    const QString table = codeTable(kind);
    if (code == 0 || table.isEmpty())
        return QString();
    Database db = openDatabase(dbSabit);
    if (!db.isOpen())
        return QString();
    Recordset rs = db.openSnapshot(QStringLiteral("select * from ") + table + QStringLiteral(" where TanimKodu=?"),
                                   {int(code)});
    return rs.eof() ? QString() : NzText(rs.value(QStringLiteral("TanimAciklamasi")));
}

} // namespace core
