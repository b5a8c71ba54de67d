#pragma once
// The logged-in user and the per-screen rights. Screen codes are "1".."15";
// a right is granted only when its stored value reads back as "1".
#include <QString>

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

} // namespace core
