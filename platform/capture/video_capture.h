#pragma once
// The video capture control: the machine's cameras by position, a live
// preview, and a still of the current frame.
#include "platform/error.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVideoWidget>
#include <optional>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;

namespace platform::capture {

// A device put in place of the machine's cameras: its frame is the picture
// file (a missing or unreadable file makes a capture fail); one that does
// not connect refuses to become the current device.
struct StandInDevice {
    QString name;
    QString framePath;
    bool connects = true;
};

// Controls made afterwards list these devices instead of the machine's;
// std::nullopt brings the machine's back.
void setStandInDevices(std::optional<QList<StandInDevice>> devices);

class VideoCapture : public QVideoWidget {
    Q_OBJECT
public:
    explicit VideoCapture(QWidget *parent = nullptr);
    ~VideoCapture() override;

    // The live preview of the current device.
    void setPreview(bool on);
    bool preview() const { return m_preview; }

    int deviceCount() const;
    // The name of a device by position from 0; empty outside the list.
    QString deviceName(int index) const;
    // Position of the current device; -1 without one.
    int currentDevice() const { return m_current; }
    // Makes a device the current one; false when it cannot be connected
    // (the control then has no current device).
    bool setCurrentDevice(int index);

    // The preview's size in twips; with auto-size on and a device whose
    // frame size is known the preview keeps that size.
    int previewWidth() const;
    int previewHeight() const;
    void setPreviewWidth(int twips);
    void setPreviewHeight(int twips);

    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool autoCenter() const { return m_autoCenter; }
    void setAutoCenter(bool on);
    bool stretchPreview() const { return m_stretch; }
    void setStretchPreview(bool on);

    // A still of the current frame, waiting for it up to the time-out.
    // Throws platform::Error, its text the reason in Turkish, when there is
    // no device or no frame comes.
    QImage grabFrame(int timeoutMs = 10000);

private:
    QSize frameSize() const;
    void applyLayout();
    void releaseCamera();

    struct Device {
        QString name;
        QString framePath; // stand-ins only
        bool connects = true;
        QByteArray id;     // the machine's cameras only
    };
    QList<Device> m_devices;
    bool m_standIns = false;
    int m_current = -1;
    bool m_preview = false;
    bool m_autoSize = true;
    bool m_autoCenter = true;
    bool m_stretch = false;
    QCamera *m_camera = nullptr;
    QImageCapture *m_imageCapture = nullptr;
    QMediaCaptureSession *m_session = nullptr;
};

} // namespace platform::capture
