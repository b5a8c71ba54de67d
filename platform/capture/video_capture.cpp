#include "platform/capture/video_capture.h"

#include <QCamera>
#include <QCameraDevice>
#include <QEventLoop>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QTimer>

namespace platform::capture {

namespace {

// A fixed rate: a 320-pixel preview reports 4800 twips, and 100 twips set back become 6 pixels.
constexpr int kTwipsPerPixel = 15;

// An empty optional means the machine's cameras. It is read only in the constructor, so existing
// controls keep their list.
std::optional<QList<StandInDevice>> &standIns()
{
    static std::optional<QList<StandInDevice>> devices;
    return devices;
}

Error noFrame(const QString &why) { return Error(ErrPathFileAccess, why); }

} // namespace

void setStandInDevices(std::optional<QList<StandInDevice>> devices) { standIns() = std::move(devices); }

VideoCapture::VideoCapture(QWidget *parent)
    : QVideoWidget(parent)
{
    if (standIns()) {
        m_standIns = true;
        for (const StandInDevice &d : *standIns())
            m_devices.append({d.name, d.framePath, d.connects, {}});
    } else {
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            m_devices.append({d.description(), {}, true, d.id()});
    }
    setAspectRatioMode(Qt::KeepAspectRatio);
    // If the first device does not connect, the control starts with no current device.
    if (!m_devices.isEmpty())
        setCurrentDevice(0);
}

VideoCapture::~VideoCapture() { releaseCamera(); }

// The capture and the session go before the camera they use. Nulling each pointer makes a second
// call, as from the destructor, do nothing.
void VideoCapture::releaseCamera()
{
    delete m_imageCapture;
    m_imageCapture = nullptr;
    delete m_session;
    m_session = nullptr;
    delete m_camera;
    m_camera = nullptr;
}

void VideoCapture::setPreview(bool on)
{
    // Kept even without a camera, so a device connected later starts in this state.
    m_preview = on;
    if (m_camera)
        m_camera->setActive(on);
}

int VideoCapture::deviceCount() const { return int(m_devices.size()); }

QString VideoCapture::deviceName(int index) const
{
    return index >= 0 && index < m_devices.size() ? m_devices[index].name : QString();
}

bool VideoCapture::setCurrentDevice(int index)
{
    // Released and cleared first, so every failure below leaves no current device.
    releaseCamera();
    m_current = -1;
    if (index < 0 || index >= m_devices.size() || !m_devices[index].connects)
        return false;
    if (!m_standIns) {
        // The camera is found again by id, since it may have gone since construction.
        QCameraDevice found;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            if (d.id() == m_devices[index].id)
                found = d;
        if (found.isNull())
            return false;
        m_camera = new QCamera(found);
        m_session = new QMediaCaptureSession;
        m_imageCapture = new QImageCapture;
        m_session->setCamera(m_camera);
        m_session->setImageCapture(m_imageCapture);
        m_session->setVideoOutput(this);
        // A camera that errs at once is unusable; everything just built is freed.
        if (m_camera->error() != QCamera::NoError) {
            releaseCamera();
            return false;
        }
        m_camera->setActive(m_preview);
    }
    m_current = index;
    applyLayout();
    return true;
}

QSize VideoCapture::frameSize() const
{
    if (m_current < 0)
        return QSize();
    if (m_standIns)
        return QImage(m_devices[m_current].framePath).size();
    return m_camera ? m_camera->cameraFormat().resolution() : QSize();
}

void VideoCapture::applyLayout()
{
    const QSize frame = frameSize();
    if (m_autoSize && frame.isValid())
        resize(frame);
    if (m_autoCenter && parentWidget())
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 2);
}

int VideoCapture::previewWidth() const { return width() * kTwipsPerPixel; }
int VideoCapture::previewHeight() const { return height() * kTwipsPerPixel; }

void VideoCapture::setPreviewWidth(int twips)
{
    resize(qMax(0, twips / kTwipsPerPixel), height());
    applyLayout();
}

void VideoCapture::setPreviewHeight(int twips)
{
    resize(width(), qMax(0, twips / kTwipsPerPixel));
    applyLayout();
}

void VideoCapture::setAutoSize(bool on)
{
    m_autoSize = on;
    applyLayout();
}

void VideoCapture::setAutoCenter(bool on)
{
    m_autoCenter = on;
    applyLayout();
}

void VideoCapture::setStretchPreview(bool on)
{
    m_stretch = on;
    setAspectRatioMode(on ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
}

QImage VideoCapture::grabFrame(int timeoutMs)
{
    if (m_current < 0)
        throw noFrame(QStringLiteral("Seçili bir WebCam cihazı yok."));
    if (m_standIns) {
        const QImage frame(m_devices[m_current].framePath);
        if (frame.isNull())
            throw noFrame(QStringLiteral("WebCam cihazı görüntü vermedi."));
        return frame;
    }

    // Notes whether the widget was deleted during the nested loop, after which no member may be
    // touched.
    const QPointer<VideoCapture> self(this);
    QImage frame;
    bool failed = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // The timer bounds the wait even if the camera never answers.
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    QImageCapture *capture = m_imageCapture;
    connect(capture, &QImageCapture::imageCaptured, &loop, [&](int, const QImage &image) {
        frame = image;
        loop.quit();
    });
    connect(capture, &QImageCapture::errorOccurred, &loop, [&] {
        failed = true;
        loop.quit();
    });
    timer.start(timeoutMs);
    if (!m_camera->isActive())
        m_camera->setActive(true);
    // A camera just activated may not be ready; the capture is asked for once it reports ready.
    if (!capture->isReadyForCapture()) {
        connect(capture, &QImageCapture::readyForCaptureChanged, &loop, [&](bool ready) {
            if (ready)
                capture->capture();
        });
    } else {
        capture->capture();
    }
    loop.exec();
    if (!self)
        throw noFrame(QStringLiteral("WebCam penceresi kapandı."));
    if (failed || frame.isNull())
        throw noFrame(failed ? QStringLiteral("WebCam cihazı görüntü vermedi.")
                             : QStringLiteral("WebCam cihazı %1 saniye içinde görüntü vermedi.").arg(qMax(1, timeoutMs / 1000)));
    return frame;
}

} // namespace platform::capture
