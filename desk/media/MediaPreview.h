#pragma once

#include <QFrame>
#include <QImage>

namespace desk::media {

// The preview picture of the current photo or video ("Anteprima:"): the image file scaled to
// fit the preview, its proportions kept, redrawn whenever the preview is resized. A path
// that is empty, missing or not a readable image leaves it empty, without a message. Only a
// picture of the preview's size is decoded, so large photos stay cheap.
class MediaPreview : public QFrame {
    Q_OBJECT

public:
    explicit MediaPreview(QWidget *parent = nullptr);

    // A local path (already resolved); empty clears the preview.
    void showFile(const QString &path);
    const QString &file() const { return m_path; }
    // The picture shown; null when the preview is empty.
    const QImage &picture() const { return m_picture; }

    // The size an image of `imageSize` takes in a box of `box`: the whole image, as large as
    // fits, proportions kept (enlarged as well as reduced).
    static QSize fittedSize(const QSize &imageSize, const QSize &box);

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void load();

    QString m_path;
    QImage m_picture;
};

} // namespace desk::media
