#pragma once
// The logged-in user and the per-screen rights. Screen codes are "1".."15";
// a right is granted only when its stored value reads back as "1".
#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

namespace core {

struct UserValues {
    bool GirisBasarili = false; // a login succeeded
    qint32 KullaniciId = 0;     // ID of the logged-in user
    QString KullaniciAdi;       // the user name as typed at the login
    bool YazmaHakki = false;    // write right for the code asked last
    bool OkumaHakki = false;    // read right for the code asked last
};
UserValues &user();
void resetUserValues();

// The stored rights of a user for a screen code; both false without a row.
struct Rights {
    bool yazma = false;
    bool okuma = false;
};
Rights readRights(qint32 userId, const QString &code);

inline constexpr int kScreenCodeCount = 15;
// The code of the users and rights screen. Whoever holds both its rights
// manages the users.
inline constexpr const char *kUsersCode = "1";

// One rights row of a user.
struct ScreenRight {
    QString code; // "1".."15"
    bool write = false;
    bool read = false;
};

// Every rights row of the user, unscrambled, in order of the stored code.
QList<ScreenRight> ReadUserRights(platform::db::Database &db, qint32 userId);

// True when the user is the only existing user who manages the users.
bool IsLastUserManager(platform::db::Database &db, qint32 userId);

// Replaces every rights row of the user by the given ones, scrambled, in one
// transaction. Someone must keep managing the users: when the user is the
// last one who does and `rights` do not keep both rights of the users code,
// nothing changes and the result is false. A user who does not exist throws
// ErrItemNotFound, nothing written.
bool WriteRights(platform::db::Database &db, qint32 userId, const QList<ScreenRight> &rights);

} // namespace core
