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

// Loads the logged-in user's two rights for a screen code.
void HakkontroL(const QString &code);
// True with the write right; otherwise tells the user and gives false.
bool CheckYazmaHakki();

inline constexpr int kScreenCodeCount = 15;

} // namespace core
