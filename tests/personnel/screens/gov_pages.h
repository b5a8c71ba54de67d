#pragma once
// Small stand-ins of the government pages, with the element names the
// screens use, for a local server.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

namespace testpages {

inline constexpr int kPageTimeout = 30000;
inline constexpr char kTcPath[] = "/Web/VerifyIdentityNumber.aspx";
inline constexpr char kSskPath[] = "/sicilsorgulama/hosgeldiniz.do";

inline QByteArray png(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The verification page: the verdict table names the person only when every
// value arrived as the page expects it, the code with its leading zero.
inline QByteArray tcPage(const QString &pictureSrc)
{
    return QStringLiteral(R"HTML(<html><body>
<img id="mimgSecurityCode" crossorigin="anonymous" src="%1">
<input name="mnbxSecurityCode"><input name="ctlIdentityNumber"><input name="txtAd">
<input name="txtSoyad"><input name="txtDogumYili">
<input type="button" name="ctlVerify" value="T.C. Kimlik No Doğrula" onclick="dogrula()">
<div id="sonuc"></div>
<script>
function v(n) { return document.getElementsByName(n)[0].value; }
function dogrula() {
  var ok = v('mnbxSecurityCode') === '04711' && v('ctlIdentityNumber') === '12345678901'
        && v('txtAd') === 'Ali' && v('txtSoyad') === 'Kaya' && v('txtDogumYili') === '1980';
  document.getElementById('sonuc').innerHTML = '<table id="Table4"><tr><td>Adı</td><td>'
    + (ok ? 'ALİ' : ' ') + '</td></tr><tr><td>Soyadı</td><td>KAYA</td></tr>'
    + '<tr><td>Doğum Yılı</td><td>1980</td></tr></table>';
}
</script></body></html>)HTML")
        .arg(pictureSrc)
        .toUtf8();
}

inline constexpr char kSskPage[] = R"HTML(<html><body>
<input name="tcKimlikNo"><input type="button" name="Sorgula" value="Sorgula" onclick="sorgula()">
<div id="sonuc"></div>
<script>
function sorgula() {
  var tc = document.getElementsByName('tcKimlikNo')[0].value;
  document.getElementById('sonuc').innerHTML = '<input name="sicilNo" value="'
    + (tc === '12345678901' ? '0612345678901' : ' ') + '">';
}
</script></body></html>)HTML";

} // namespace testpages
