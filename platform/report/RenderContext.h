#pragma once

#include <QFont>

class QPaintDevice;

namespace platform::report {

// What items need to measure and paint themselves on one device: the painter is scaled so
// that one logical unit is one report unit, and fonts are resized to match that scale.
class RenderContext {
public:
    // dpi: the device's resolution in dots per inch.
    RenderContext(const QPaintDevice *device, double dpi) : m_device(device), m_dpi(dpi) {}

    const QPaintDevice *device() const { return m_device; }
    double dpi() const { return m_dpi; }
    // Device dots per report unit.
    double scale() const { return m_dpi / 96.0; }

    // The font of `points` as it must be set on the scaled painter (and measured on the
    // device) to come out at its size in points.
    QFont deviceFont(const QFont &font) const;

private:
    const QPaintDevice *m_device = nullptr;
    double m_dpi = 96.0;
};

} // namespace platform::report
