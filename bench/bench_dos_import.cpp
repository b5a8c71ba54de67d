// The DOS import of one firm of 3,000 persons with a year of timesheets
// (36,000 records, each with its SGK premium and unemployment shares):
// firm record, register and timesheets, each file in its transaction, as the
// run imports them, every month written with its card's status and the
// rates it was priced at, with the files checked first as the run checks
// them, in a process of its own. Shows its peak resident memory and its time
// against the limit's, with a goal of 1,5 times the limit's peak.
// Limit: the same bytes written as the same rows of the same tables by one plain pass over SQLite's C API, in a process of its own.
// Run: build/bench/bench_dos_import
#include "bench_size.h"
#include "transfer/model/dos_import.h"

#include "core/base/dos_text.h"
#include "core/model/database.h"
#include "core/model/startup_values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The persons count sets every other count: with 3,000 persons and twelve months the timesheet
// file holds 36,000 records, and the test expects exactly these two numbers back from the
// program's tables.
const int kPersons = bench::size(3000, 40);
constexpr int kMonths = 12;
// Program peak over limit peak. For example, 60 MB against 40 MB gives 1.5, which is met. The
// ratio is only reported in the log and never fails the test.
constexpr double kGoalRatio = 1.5;

// Joins the values with '@', the separator plain::split cuts on. An empty QByteArray value becomes
// two '@' in a row, which splits back into an empty field.
QByteArray fields(const QList<QByteArray> &values) { return values.join('@'); }

QByteArray firmRecord()
{
    // Thirty-six fields, so every index kFirm reads (up to 33) and the last SGK part at 34 exist.
    // Fields left as "X" are written as that text.
    QList<QByteArray> f(36, "X");
    f[2] = "DENEME TEKST\x98L LTD.";
    // The seven parts of the SGK workplace number: digits, each part whole.
    const std::pair<int, QByteArray> sgk[] = {{10, "2"},  {11, "12345"}, {12, "01"}, {13, "123456789"},
                                              {14, "034"}, {15, "01"},    {34, "01"}};
    for (const auto &[alan, parca] : sgk)
        f[alan] = parca;
    // One CRLF-ended line; plain::firm reads only the first line of the file.
    return fields(f) + "\r\n";
}

QByteArray registerFile()
{
    QByteArray out;
    for (int i = 0; i < kPersons; ++i) {
        // Forty-nine empty fields cover indices up to 48, the last one kCard reads. In the limit,
        // an empty field binds as empty text, 0 for numbers, or NULL for dates.
        QList<QByteArray> f(49);
        // The same number goes into field 5 of each timesheet record; the limit matches timesheets
        // to cards by it.
        f[1] = QByteArray::number(1000000 + i);
        // The limit cuts the name at its last space: for i = 7, Per_Ad gets "AD7 SOYAD" and
        // Per_Soyad gets the two bytes after the space, converted from DOS text.
        f[2] = "AD" + QByteArray::number(i) + " SOYAD \x9e\x87";
        f[6] = " MAH. ";
        f[7] = "SOK. " + QByteArray::number(i);
        // Two literals, because a hex escape takes every hex digit that follows, and A is one. The
        // limit cuts this at '-': the part before goes to N_IL, the rest to N_Ilce.
        f[12] = "ANKARA-\x80" "ANKAYA";
        // A yyyymmdd date, written by the limit as "1980-01-01" in N_DogumTarihi.
        f[17] = "19800101";
        // The first character goes to Per_EsiCalisiyor ("1"). The second, 'E', makes the limit
        // write "1" in Per_AGI.
        f[20] = "1E";
        f[21] = "2";
        f[30] = "20200101";
        // "N" makes the limit write Per_SSKStatu "1" and Per_SSKKes 14.0. Any other value gives
        // "2" and 7.5.
        f[39] = "N";
        f[40] = "A";
        f[41] = "2500.50";
        // One person in ten without an identity number: a placeholder.
        f[47] = i % 10 == 0 ? QByteArray() : QByteArray::number(10000000000LL + i);
        // For i = 0, 10, 20, … the identity number is empty, and the limit gives out 99900000001,
        // 99900000002, … in line order (300 for 3,000 persons). Every other value is eleven digits
        // and is kept as it is.
        out += fields(f) + "\r\n";
    }
    return out;
}

QByteArray timesheetFile()
{
    QByteArray out;
    for (int m = 1; m <= kMonths; ++m) {
        for (int i = 0; i < kPersons; ++i) {
            // Ninety-seven fields of "0", so every index kTimesheet reads (up to 95) exists, and
            // unset amounts read as 0.
            QList<QByteArray> f(97, "0");
            f[3] = "2023";
            f[4] = QByteArray::number(m);
            f[5] = QByteArray::number(1000000 + i);
            // A count in tenths: the limit writes PUA_NORMALGUN 30.0. Each row's BRUT + NETUCRET +
            // NORMALGUN is 2500.50 + 1950.25 + 30 = 4480.75, so 36,000 rows sum to 161307000.00.
            f[21] = "300";
            f[22] = "2500.50";
            f[52] = "2500.50";
            f[54] = "2500.50";
            // Premium 350.07 on base 2500.50 is an exact 14.00 percent, the same as the card's
            // Per_SSKKes, so the limit writes 14 either way.
            f[55] = "350.07";
            // Worker and employer unemployment shares: 25.01 and 50.01 of 2500.50 come out at 1.00
            // and 2.00 through plain::rateOf. Being non-zero, they mark the month as paid ("E").
            f[19] = "25.01";
            f[20] = "50.01";
            f[61] = "1950.25";
            f[93] = "AD" + QByteArray::number(i) + " SOYAD";
            const QByteArray record = fields(f);
            // Each record is cut into four CRLF lines at quarter lengths, with the last piece
            // taking the remainder. For a 403-byte record, q = 100 and the pieces are 100, 100,
            // 100 and 103 bytes. The limit joins each run of four lines back together.
            const qsizetype q = record.size() / 4;
            out += record.left(q) + "\r\n" + record.mid(q, q) + "\r\n" + record.mid(2 * q, q) + "\r\n"
                   + record.mid(3 * q) + "\r\n";
        }
    }
    return out;
}

// Every file is tagged with institution 5, the same number runImport passes to DataKlasoruOlustur
// and personelDbPath.
transfer::DosDosyasi file(const char *name, transfer::DosTur kind, const QByteArray &bytes)
{
    transfer::DosDosyasi d;
    d.ad = QString::fromLatin1(name);
    d.taban = QStringLiteral("5");
    d.tur = kind;
    d.kurumNo = 5;
    d.icerik = bytes;
    return d;
}

// The process's peak resident memory. Not getrusage: its peak survives
// exec, so a child would report its parent's.
double peakMegabytes()
{
    // Reads Linux's /proc. Where it can't be opened, the peak reads as 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// What both ways leave in the database: row counts and a sum over the
// timesheets, so that the limit is seen to write the same rows.
QString tableSummary(core::Database &db)
{
    // Six space-separated words: three row counts, two sums to two decimals, and a count of rows
    // marked unemployment "E" with status "1". With the peak and time in front, a child prints
    // eight words.
    return QStringLiteral("%1 %2 %3 %4 %5 %6")
        .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelBilgi")).toLongLong())
        .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelNufus")).toLongLong())
        .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelPuantaj")).toLongLong())
        .arg(db.scalar(QStringLiteral("SELECT TOTAL(PUA_BRUT + PUA_NETUCRET + PUA_NORMALGUN) FROM PersonelPuantaj"))
                 .toDouble(),
             0, 'f', 2)
        .arg(db.scalar(QStringLiteral("SELECT TOTAL(PUA_ORAN_SGK + PUA_ORAN_ISSIZLIKISVEREN + PUA_ORAN_ISSIZLIKISCI + "
                                      "PUA_ORAN_KISAVADE + PUA_ORAN_MALULYASLILIK + PUA_ORAN_MALULYASLILIK_ISCI + "
                                      "PUA_ORAN_GENELSAGLIK + PUA_ORAN_GENELSAGLIK_ISCI + PUA_ORAN_EMEKLI_KISAVADE + "
                                      "PUA_ORAN_DESTEK) FROM PersonelPuantaj"))
                 .toDouble(),
             0, 'f', 2)
        .arg(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelPuantaj WHERE PUA_ISSIZLIK = 'E' AND "
                                      "PUA_SSKSTATU = '1'"))
                 .toLongLong());
}

// The limit's plain pass.
namespace plain {

// Kinds of a column's value: a text field, a number, a number in tenths, a
// whole number, a date yyyymmdd, or one the row computes.
enum Kind { Text, Num, Tenths, Whole, Date, Own };
// One column of an insert. field is the 0-based index into the '@'-split record, and the array's
// order is the placeholder order, so columns[i] binds at i + 1.
struct Column {
    const char *name;
    int field;
    Kind kind;
};

using Fields = std::vector<std::string_view>;

// Ends a line at each '\r' and swallows a '\n' right after it, so "a\r\nb" gives {"a", "b"}. A
// trailing CRLF adds no empty line, and empty input gives no lines. The views point into bytes,
// which must outlive them.
std::vector<std::string_view> lines(const QByteArray &bytes)
{
    std::vector<std::string_view> out;
    std::string_view rest(bytes.constData(), size_t(bytes.size()));
    while (!rest.empty()) {
        const size_t end = rest.find('\r');
        out.push_back(rest.substr(0, end));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + (end + 1 < rest.size() && rest[end + 1] == '\n' ? 2 : 1));
    }
    return out;
}

// Always gives at least one field: "a@@b" gives {"a", "", "b"}, and a trailing '@' adds an empty
// last field. The views point into line.
Fields split(std::string_view line)
{
    Fields f;
    for (size_t at = 0;;) {
        const size_t end = line.find('@', at);
        f.push_back(line.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos)
            return f;
        at = end + 1;
    }
}

// Strips spaces only, not tabs or other whitespace.
std::string_view trimmed(std::string_view v)
{
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    return v;
}

void bindText(sqlite3_stmt *st, int at, std::string_view dos)
{
    // fromRawData wraps the view without copying. SQLITE_TRANSIENT makes SQLite keep its own copy,
    // since utf8 dies when this function returns.
    const QByteArray utf8 = core::DosToTurkce(QByteArray::fromRawData(dos.data(), qsizetype(dos.size()))).toUtf8();
    sqlite3_bind_text(st, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// In the C locale's form whatever the process's locale (strtod would read
// "1234.50" as 1234 under tr_TR).
double number(std::string_view v)
{
    v = trimmed(v);
    // std::from_chars takes no leading '+', so it is dropped here. On a parse failure d stays 0,
    // so an empty or non-numeric field reads as 0.
    if (!v.empty() && v.front() == '+')
        v.remove_prefix(1);
    double d = 0;
    std::from_chars(v.data(), v.data() + v.size(), d);
    return d;
}

void bindDate(sqlite3_stmt *st, int at, std::string_view v)
{
    // Only an eight-character value becomes a date: "20200101" turns into "2020-01-01". Empty
    // fields and any other length bind NULL. Digits are not checked.
    if (v.size() != 8) {
        sqlite3_bind_null(st, at);
        return;
    }
    const std::string iso = std::string(v.substr(0, 4)) + '-' + std::string(v.substr(4, 2)) + '-'
                            + std::string(v.substr(6, 2));
    sqlite3_bind_text(st, at, iso.c_str(), int(iso.size()), SQLITE_TRANSIENT);
}

void bind(sqlite3_stmt *st, int at, const Column &c, const Fields &f)
{
    const std::string_view v = f[size_t(c.field)];
    switch (c.kind) {
    case Text: bindText(st, at, v); break;
    case Num: sqlite3_bind_double(st, at, number(v)); break;
    // "300" becomes 30.0.
    case Tenths: sqlite3_bind_double(st, at, number(v) / 10); break;
    case Whole: sqlite3_bind_int64(st, at, std::llround(number(v))); break;
    case Date: bindDate(st, at, v); break;
    // Own leaves the placeholder to the caller, which binds it after this loop. sqlite3_reset
    // keeps bindings, and each caller here rebinds every Own column for every row.
    case Own: break;
    }
}

sqlite3_stmt *prepare(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *st = nullptr;
    // Any SQL the template can't take, such as an unknown column, ends the process here.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.c_str(), sqlite3_errmsg(db));
    return st;
}

// Builds "INSERT INTO T (a,b,c) VALUES (?,?,?)" in array order. N is deduced from the array, so a
// table's column list and its insert can't drift apart.
template <size_t N>
sqlite3_stmt *insert(sqlite3 *db, const char *table, const Column (&columns)[N])
{
    std::string names, places;
    for (const Column &c : columns) {
        names += std::string(names.empty() ? "" : ",") + c.name;
        places += places.empty() ? "?" : ",?";
    }
    return prepare(db, std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + places + ")");
}

void step(sqlite3 *db, sqlite3_stmt *st)
{
    // Anything but SQLITE_DONE, such as a constraint failure, ends the process. The reset lets the
    // same statement take the next row.
    if (sqlite3_step(st) != SQLITE_DONE)
        qFatal("%s", sqlite3_errmsg(db));
    sqlite3_reset(st);
}

// Twenty-one columns. sskNo is the eleventh, which plain::firm binds by hand from seven fields.
const Column kFirm[] = {{"isverenAdSoyad", 0, Text}, {"isyeriAdi", 1, Text},     {"isyeriUnvani", 2, Text},
                        {"ilAdi", 3, Text},          {"ilceAdi", 4, Text},       {"bucakKoy", 5, Text},
                        {"semtMevki", 6, Text},      {"caddeSokak", 7, Text},    {"binaNO", 8, Text},
                        {"telefon", 9, Text},        {"sskNo", 10, Own},         {"vergiDairesi", 16, Text},
                        {"vergiNosu", 17, Text},     {"BolCalNo", 18, Text},     {"issizlikSigortasi", 19, Text},
                        {"pstaKodu", 20, Text},      {"BagliSSK", 21, Text},     {"vergi", 22, Text},
                        {"damgaPulu", 25, Text},     {"tehlikeSinifi", 32, Text}, {"tehlikeDerecesi", 33, Text}};

// Some fields feed two columns: 2 (first name and surname), 20 (spouse working and AGI) and 39
// (status and rate). registerLines binds each Own column by its 1-based place.
const Column kCard[] = {
    {"Per_Tcno", 47, Own},       {"Per_SGKno", 1, Text},       {"Per_Ad", 2, Own},
    {"Per_Soyad", 2, Own},       {"Per_TTF", 3, Text},         {"Per_Bolum", 5, Text},
    {"Per_Adres", 6, Own},       {"Per_MedeniDurum", 14, Text}, {"Per_Tahsil", 19, Own},
    {"Per_EsiCalisiyor", 20, Own}, {"Per_AGI", 20, Own},       {"Per_Cocuk", 21, Whole},
    {"Per_OncekiIsi", 22, Text}, {"Per_OncekiIsYeri", 23, Text}, {"Per_OncekiIsindenAyrilisTarihi", 24, Date},
    {"Per_OncekiIsyeriAdresi", 25, Text}, {"Per_OncekiIsindenAyrilisNedeni", 26, Text},
    {"Per_CalKarneNo", 27, Text}, {"Per_SaglikKarneNo", 28, Text}, {"Per_Gorev", 29, Text},
    {"Per_IseIlkGirisTarihi", 30, Date}, {"Per_SonGirisTarihi", 31, Date}, {"Per_VergiNo", 32, Text},
    {"Per_KarneTarihi", 33, Date}, {"Per_SakatlikDerecesi", 34, Text}, {"Per_GocmenStatu", 35, Text},
    {"Per_SendikaTipi", 36, Text}, {"Per_Sendika", 37, Text},  {"Per_SSKStatu", 39, Own},
    {"Per_UcretTipi", 40, Own},  {"Per_SSKKes", 39, Own},      {"Per_HesaplamaTipi", 0, Own},
    {"Per_Ucret", 41, Num},      {"Per_IstenCikisTarihi", 44, Date}, {"Per_AyrilisNedeni", 45, Text},
    {"Per_OzelIndirim", 46, Text}, {"Per_IlkSoyadi", 48, Text}};

// N_ID is bound to the rowid of the card just inserted. Field 12 feeds both N_IL and N_Ilce.
const Column kRegistry[] = {{"N_ID", 0, Own},       {"N_Cilt", 8, Text},   {"N_Sayfa", 9, Text},
                            {"N_Hane", 10, Text},   {"N_Uyruk", 11, Text}, {"N_IL", 12, Own},
                            {"N_Ilce", 12, Own},    {"N_BucakKoy", 13, Text}, {"N_Cinsiyet", 15, Text},
                            {"N_DogumYeri", 16, Text}, {"N_DogumTarihi", 17, Date}, {"N_BabaAdi", 18, Text}};

// Field 52 feeds both gross columns. The twelve Own columns with field 0 are computed per month
// from the card, the amounts and the firm.
const Column kTimesheet[] = {
    {"TCNO", 5, Own},           {"PUA_PER_SGKNO", 5, Text},  {"PUA_YIL", 3, Whole},       {"PUA_AY", 4, Whole},
    {"PUA_NORMALGUN", 21, Tenths}, {"PUA_NORMALGELIR", 22, Num}, {"PUA_HAFTATATILI", 23, Num},
    {"PUA_HAFTATATILIGELIR", 24, Num}, {"PUA_GENELTATIL", 25, Tenths}, {"PUA_GENELTATILGELIR", 26, Num},
    {"PUA_YILLIKIZIN", 27, Num}, {"PUA_YILLIKIZINGELIRI", 28, Num}, {"PUA_MAZERETIZINGUNU", 31, Num},
    {"PUA_MAZERETIZINGELIRI", 32, Num}, {"PUA_EKSIKSAAT", 33, Tenths}, {"PUA_EKSIKSAATGIDERI", 34, Num},
    {"PUA_GENELMESAI", 35, Tenths}, {"PUA_GENELMESAIGELIRI", 36, Num}, {"PUA_FAZLAMESAI", 37, Tenths},
    {"PUA_FAZLAMESAIGELIRI", 38, Num}, {"PUA_EKGELIR1", 78, Whole}, {"PUA_EKGELIR2", 79, Whole},
    {"PUA_EKGELIR3", 80, Whole}, {"PUA_EKGELIR4", 81, Whole}, {"PUA_EKGELIR5", 82, Whole},
    {"PUA_EKGELIRTUTAR1", 39, Num}, {"PUA_EKGELIRTUTAR2", 40, Num}, {"PUA_EKGELIRTUTAR3", 41, Num},
    {"PUA_EKGELIRTUTAR4", 42, Num}, {"PUA_EKGELIRTUTAR5", 43, Num}, {"PUA_IKRAMIYE", 45, Num},
    {"PUA_EKGIDER1", 84, Whole}, {"PUA_EKGIDER2", 85, Whole}, {"PUA_EKGIDER3", 86, Whole},
    {"PUA_EKGIDER4", 87, Whole}, {"PUA_EKGIDER5", 88, Whole}, {"PUA_EKGIDER6", 89, Whole},
    {"PUA_EKGIDERTUTAR1", 46, Num}, {"PUA_EKGIDERTUTAR2", 47, Num}, {"PUA_EKGIDERTUTAR3", 48, Num},
    {"PUA_EKGIDERTUTAR4", 49, Num}, {"PUA_EKGIDERTUTAR5", 50, Num}, {"PUA_EKGIDERTUTAR6", 51, Num},
    {"PUA_MTH_BRUT", 52, Num},  {"PUA_BRUT", 52, Num},       {"PUA_SSKGUNU", 53, Num},
    {"PUA_MTH_SIGORTA", 54, Num}, {"PUA_SIGORTA", 55, Num},  {"PUA_VERGIINDIRIMI", 56, Num},
    {"PUA_VERGI", 58, Num},     {"PUA_DAMGAVERGISI", 60, Num}, {"PUA_AGI", 44, Num},
    {"PUA_ISSIZLIKISCI", 19, Num}, {"PUA_ISSIZLIKISVEREN", 20, Num}, {"PUA_NETUCRET", 61, Num},
    {"PUA_KUMVERGIMATRAHI", 91, Num}, {"PUA_KUMVERGI", 92, Num}, {"PUA_EKSIKGUNNEDENI", 95, Whole},
    {"PUA_PER_ADSOYAD", 93, Own}, {"PUA_SSKSTATU", 0, Own}, {"PUA_ORAN_SGK", 0, Own},
    {"PUA_ORAN_KISAVADE", 0, Own}, {"PUA_ORAN_MALULYASLILIK", 0, Own}, {"PUA_ORAN_MALULYASLILIK_ISCI", 0, Own},
    {"PUA_ORAN_GENELSAGLIK", 0, Own}, {"PUA_ORAN_GENELSAGLIK_ISCI", 0, Own}, {"PUA_ORAN_EMEKLI_KISAVADE", 0, Own},
    {"PUA_ORAN_DESTEK", 0, Own}, {"PUA_ISSIZLIK", 0, Own}, {"PUA_ORAN_ISSIZLIKISVEREN", 0, Own},
    {"PUA_ORAN_ISSIZLIKISCI", 0, Own}};
// The place of PUA_SSKSTATU (from 1), the first of the columns a month
// computes; the name stands before it.
constexpr int kStatusColumn = 60;
// 60 + 11 = 71 columns. Inserting a column before the computed ones without moving kStatusColumn
// fails to compile here.
static_assert(std::size(kTimesheet) == kStatusColumn + 11);

void firm(sqlite3 *db, const QByteArray &bytes)
{
    std::string sets;
    for (const Column &c : kFirm)
        sets += std::string(sets.empty() ? "" : ", ") + c.name + " = ?";
    // If the template holds no row with firmaID 1, the update changes nothing and still finishes
    // as SQLITE_DONE.
    sqlite3_stmt *st = prepare(db, "UPDATE Firma SET " + sets + " WHERE firmaID = 1");
    const Fields f = split(lines(bytes).front());
    for (int i = 0; i < int(std::size(kFirm)); ++i)
        bind(st, i + 1, kFirm[i], f);
    // The SGK number is made of seven fields.
    std::string sgk;
    // Concatenated in this order, the benchmark's parts give the 24 characters
    // "212345011234567890340101".
    for (int i : {10, 11, 12, 13, 14, 15, 34})
        sgk += f[size_t(i)];
    bindText(st, 11, sgk);
    step(db, st);
    sqlite3_finalize(st);
}

void registerLines(sqlite3 *db, const QByteArray &bytes)
{
    // Both inserts are prepared once and reused for every line.
    sqlite3_stmt *card = insert(db, "PersonelBilgi", kCard);
    sqlite3_stmt *registry = insert(db, "PersonelNufus", kRegistry);
    // Pre-incremented, so the first placeholder is 99900000001.
    qint64 placeholder = 99900000000;
    for (std::string_view line : lines(bytes)) {
        const Fields f = split(line);
        for (int i = 0; i < int(std::size(kCard)); ++i)
            bind(card, i + 1, kCard[i], f);
        const std::string_view own = trimmed(f[47]);
        // Only an exact eleven characters count as an identity number. Anything else, including
        // empty, takes the next placeholder.
        const std::string tcno = own.size() == 11 ? std::string(own) : std::to_string(++placeholder);
        sqlite3_bind_text(card, 1, tcno.c_str(), int(tcno.size()), SQLITE_TRANSIENT);
        const std::string_view name = trimmed(f[2]);
        // Without a space, substr(0, npos) keeps the whole name as the first name and the surname
        // is empty.
        const size_t space = name.rfind(' ');
        bindText(card, 3, trimmed(name.substr(0, space)));
        bindText(card, 4, space == std::string_view::npos ? std::string_view() : name.substr(space + 1));
        // Joined with no separator: " MAH. " and "SOK. 5" give "MAH.SOK. 5".
        bindText(card, 7, std::string(trimmed(f[6])) + std::string(trimmed(f[7])));
        // Per_Tahsil is the field rounded to a whole number in text, "0" when empty. The temporary
        // string lives until SQLite has copied it.
        sqlite3_bind_text(card, 9, std::to_string(std::llround(number(f[19]))).c_str(), -1, SQLITE_TRANSIENT);
        bindText(card, 10, f[20].substr(0, 1));
        // A one-character field has no AGI character, so Per_AGI is "0". Only '1', 'E' or 'e' give
        // "1".
        const char agi = f[20].size() > 1 ? f[20][1] : 0;
        sqlite3_bind_text(card, 11, agi == '1' || agi == 'E' || agi == 'e' ? "1" : "0", 1, SQLITE_STATIC);
        const bool normal = f[39] == "N";
        sqlite3_bind_text(card, 29, normal ? "1" : "2", 1, SQLITE_STATIC);
        sqlite3_bind_text(card, 30, f[40] == "A" ? "1" : "2", 1, SQLITE_STATIC);
        sqlite3_bind_double(card, 31, normal ? 14.0 : 7.5);
        sqlite3_bind_text(card, 32, "B", 1, SQLITE_STATIC);
        // The card must be stepped before the nufus row, whose N_ID reads this insert's rowid.
        step(db, card);

        for (int i = 0; i < int(std::size(kRegistry)); ++i)
            bind(registry, i + 1, kRegistry[i], f);
        sqlite3_bind_int64(registry, 1, sqlite3_last_insert_rowid(db));
        const std::string_view place = f[12];
        // "IZMIR BORNOVA MERKEZ" gives IL "IZMIR" and Ilce "BORNOVA". With no separator, IL is the
        // whole value and Ilce is NULL; an empty place gives NULL for both.
        const size_t cut = place.find_first_of(" -_");
        if (place.empty())
            sqlite3_bind_null(registry, 6);
        else
            bindText(registry, 6, trimmed(place.substr(0, cut)));
        if (cut == std::string_view::npos)
            sqlite3_bind_null(registry, 7);
        else
            bindText(registry, 7, trimmed(place.substr(cut + 1, place.find_first_of(" -_", cut + 1) - cut - 1)));
        step(db, registry);
    }
    sqlite3_finalize(card);
    sqlite3_finalize(registry);
}

// A card as the timesheets need it.
struct Card {
    // Per_Tcno, Per_SSKStatu and Per_SSKKes read back from the card table.
    std::string tcno;
    std::string status;
    double rate = 0;
};

// The rate in hundredths whose share of `base` is `share`, or -1.
double rateOf(double share, double base)
{
    // No base, no rate. 50.01 of 2500.50 gives round(200.0) / 100 = 2.00, which is returned only
    // because 2500.50 × 2.00 rounds to the same 5001 hundredths as the share.
    if (base <= 0)
        return -1;
    const double rate = std::round(share * 10000 / base) / 100;
    return std::llround(base * rate) == std::llround(share * 100) ? rate : -1;
}

void timesheets(sqlite3 *db, const QByteArray &bytes)
{
    // Keyed by the SGK number as an integer. For a repeated number, QHash::insert keeps the card
    // read last in Per_ID order.
    QHash<qint64, Card> cards; // SGK number -> card
    sqlite3_stmt *read = prepare(db, "SELECT Per_SGKno, Per_Tcno, Per_SSKStatu, Per_SSKKes FROM PersonelBilgi "
                                     "ORDER BY Per_ID");
    while (sqlite3_step(read) == SQLITE_ROW)
        cards.insert(sqlite3_column_int64(read, 0),
                     {reinterpret_cast<const char *>(sqlite3_column_text(read, 1)),
                      reinterpret_cast<const char *>(sqlite3_column_text(read, 2)), sqlite3_column_double(read, 3)});
    sqlite3_finalize(read);
    // The firm's seven rates and its unemployment switch.
    double firm[7] = {};
    sqlite3_stmt *firma = prepare(db, "SELECT isKazaMeslekHastalikSigortasi, analikSigortasi, analikSigortasi_isci, "
                                      "hastalikSigortasi, hastalikSigortasi_isci, yaslilikSigortasi, "
                                      "sosyalGuvenlikDestekPrimi, issizlikSigortasi FROM Firma LIMIT 1");
    bool firmSwitch = false;
    if (sqlite3_step(firma) == SQLITE_ROW) {
        for (int i = 0; i < 7; ++i)
            firm[i] = sqlite3_column_double(firma, i);
        const unsigned char *e = sqlite3_column_text(firma, 7);
        // The switch is on unless the firm's value starts with 'H'; NULL also counts as on. The
        // benchmark's firm record gives "X", so it is on.
        firmSwitch = !e || e[0] != 'H';
    }
    sqlite3_finalize(firma);

    sqlite3_stmt *row = insert(db, "PersonelPuantaj", kTimesheet);
    const std::vector<std::string_view> all = lines(bytes);
    std::string record;
    // Every four lines make one record, and a trailing group of fewer than four is ignored: 36,000
    // records come from 144,000 lines.
    for (size_t i = 0; i + 3 < all.size(); i += 4) {
        // One buffer reused for every record. The field views in f point into it and are only used
        // before the next assign.
        record.assign(all[i]).append(all[i + 1]).append(all[i + 2]).append(all[i + 3]);
        const Fields f = split(record);
        const auto card = cards.constFind(std::llround(number(f[5])));
        // A month whose SGK number matches no card is not written.
        if (card == cards.cend())
            continue;
        for (int c = 0; c < int(std::size(kTimesheet)); ++c)
            bind(row, c + 1, kTimesheet[c], f);
        // SQLITE_STATIC suffices, since the card in the hash outlives the step.
        sqlite3_bind_text(row, 1, card->tcno.c_str(), int(card->tcno.size()), SQLITE_STATIC);
        bindText(row, kStatusColumn - 1, trimmed(f[93]));
        // The month's status and rates from its card, its amounts and the firm.
        const double base = number(f[54]), premium = number(f[55]), worker = number(f[19]), employer = number(f[20]);
        sqlite3_bind_text(row, kStatusColumn, card->status.c_str(), int(card->status.size()), SQLITE_STATIC);
        const double own = rateOf(premium, base);
        sqlite3_bind_double(row, kStatusColumn + 1,
                            std::llround(base * card->rate) == std::llround(premium * 100) || own < 0 ? card->rate : own);
        for (int r = 0; r < 7; ++r)
            sqlite3_bind_double(row, kStatusColumn + 2 + r, firm[r]);
        const bool paid = worker > 0 || employer > 0;
        // Paid months always apply. An unpaid month with no base applies only when the firm's
        // switch is on and the card's status is neither "2" nor "3".
        const bool applies = paid || (base <= 0 && firmSwitch && card->status != "2" && card->status != "3");
        sqlite3_bind_text(row, kStatusColumn + 9, applies ? "E" : "H", 1, SQLITE_STATIC);
        // Employer first, then worker. They are NULL when nothing was paid or the share isn't an
        // exact rate; 50.01 and 25.01 on 2500.50 give 2.00 and 1.00.
        const double rates[2] = {paid ? rateOf(employer, base) : -1, paid ? rateOf(worker, base) : -1};
        for (int r = 0; r < 2; ++r)
            if (rates[r] < 0)
                sqlite3_bind_null(row, kStatusColumn + 10 + r);
            else
                sqlite3_bind_double(row, kStatusColumn + 10 + r, rates[r]);
        step(db, row);
    }
    sqlite3_finalize(row);
}

// The three files into a copy of the template, each in its transaction.
void import(const QString &path, const QByteArray &firmBytes, const QByteArray &registerBytes,
            const QByteArray &timesheetBytes)
{
    sqlite3 *db = nullptr;
    // No SQLITE_OPEN_CREATE, so the database must already exist; runImport copies the template
    // first.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("%s", sqlite3_errmsg(db));
    // Waits up to five seconds on a locked file instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    // A failed COMMIT ends the process. The BEGIN's result is not checked.
    const auto inTransaction = [db](auto &&write, const QByteArray &bytes) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        write(db, bytes);
        if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("%s", sqlite3_errmsg(db));
    };
    // The order matters: timesheets read the cards the register wrote and the firm's rates from
    // Firma.
    inTransaction(firm, firmBytes);
    inTransaction(registerLines, registerBytes);
    inTransaction(timesheets, timesheetBytes);
    sqlite3_close(db);
}

} // namespace plain

// One way of the import in this process, on a folder of its own: the
// program's ("program") or the limit's ("limit"). Prints
// "<peak MB> <ms> <what the tables hold>"; 1 when the files are refused.
int runImport(const char *way)
{
    // The folder and everything in it are removed when dir goes out of scope at return.
    QTemporaryDir dir;
    // Both the environment and the startup values point the program at the temporary folder before
    // anything opens a database.
    qputenv("PERSONEL_APPDIR", dir.path().toUtf8());
    core::startup().AppDir = dir.path();
    QDir(dir.path()).mkpath(QStringLiteral("MDQ"));
    // The template comes from the build tree. Without it, the child exits with 1 and the parent
    // sees no line.
    if (!QFile::copy(QStringLiteral(PERSONEL_BIN_DIR "/MDQ/personel.mdq"), dir.path() + QStringLiteral("/MDQ/personel.mdq")))
        return 1;
    const QVector<transfer::DosDosyasi> files{
        file("5.FXT", transfer::DosTur::Firma, firmRecord()),
        file("5.SXT", transfer::DosTur::Sicil, registerFile()),
        file("5.PXT", transfer::DosTur::Puantaj, timesheetFile()),
    };
    const bool limit = qstrcmp(way, "limit") == 0;
    // The run checks the files before it imports any; the limit takes them as they are.
    if (!limit)
        for (const auto &f : files)
            if (!transfer::dosHatasi(f.tur, f.icerik, transfer::dosSablonGenislikleri()).isEmpty())
                return 1;
    // Started after the files are built and checked, so the time covers only the import.
    QElapsedTimer timer;
    timer.start();
    QString path;
    if (limit) {
        path = dir.filePath(QStringLiteral("Personel.mdb"));
        QFile::copy(dir.path() + QStringLiteral("/MDQ/personel.mdq"), path);
        // Makes the copy readable and writable by its owner, as the read-write open in
        // plain::import needs.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        plain::import(path, files[0].icerik, files[1].icerik, files[2].icerik);
    } else {
        transfer::DataKlasoruOlustur(5);
        for (const auto &f : files)
            transfer::dosDosyasiniAktar(f);
        // The program's own database path for institution 5, read back for the summary.
        path = core::personelDbPath(5);
    }
    // Taken before the database is reopened, so the summary queries aren't timed. The peak printed
    // below still covers everything up to the print.
    const qint64 ms = timer.elapsed();
    core::Database db = core::openPersonelFile(path, core::KurumAcilisi::Gunluk);
    std::printf("%.1f %lld %s\n", peakMegabytes(), static_cast<long long>(ms), qPrintable(tableSummary(db)));
    return 0;
}

// Runs one way in a child process; its printed line split in words.
QStringList runChild(const QString &way)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The same executable with one argument, which main sends to runImport.
    child.start(QCoreApplication::applicationFilePath(), {way});
    // No time limit. A crash or exit code 1 gives an empty list, which the size checks below then
    // fail.
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return {};
    // Only standard output is read, since standard error goes to the parent's own.
    return QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(u' ');
}

// Decimal comma: 1.5 becomes "1,5".
QString comma(double v, int decimals) { return QString::number(v, 'f', decimals).replace(u'.', u','); }

} // namespace

class BenchDosImport : public QObject {
    Q_OBJECT
private slots:
    void oneFirmOfAYear()
    {
        // Each way in a process of its own, so that each peak is its own.
        const QStringList program = runChild(QStringLiteral("program"));
        const QStringList limit = runChild(QStringLiteral("limit"));
        // Peak, milliseconds and six summary words.
        QCOMPARE(program.size(), 8);
        QCOMPARE(limit.size(), 8);
        // Word 2 is the card count and word 4 the timesheet row count.
        QCOMPARE(program.value(2).toInt(), kPersons);
        QCOMPARE(program.value(4).toInt(), kPersons * kMonths);
        // Words 2 to 7 are all counts and sums, so the limit must leave the very same tables as
        // the program.
        QCOMPARE(limit.mid(2), program.mid(2));
        const double peak = program.value(0).toDouble(), limitPeak = limit.value(0).toDouble();
        const double ms = program.value(1).toDouble(), limitMs = limit.value(1).toDouble();
        // A peak of 0 from either child, where /proc is missing, makes this ratio meaningless.
        const double ratio = peak / limitPeak;
        qInfo("%d persons, %d months: peak memory %s MB, %s ms; limit, one plain pass over SQLite's C API: %s MB, "
              "%s ms; peak ratio %s (goal %s): %s; time ratio %s",
              kPersons, kPersons * kMonths, qPrintable(comma(peak, 1)), qPrintable(comma(ms, 0)),
              qPrintable(comma(limitPeak, 1)), qPrintable(comma(limitMs, 0)), qPrintable(comma(ratio, 2)),
              qPrintable(comma(kGoalRatio, 1)), ratio <= kGoalRatio ? "met" : "not met",
              qPrintable(comma(ms / limitMs, 1)));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // As a child, one import runs and the process exits with its code. Otherwise the test runs and
    // starts the two children itself.
    if (argc > 1 && (qstrcmp(argv[1], "limit") == 0 || qstrcmp(argv[1], "program") == 0))
        return runImport(argv[1]);
    BenchDosImport bench;
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_dos_import.moc"
