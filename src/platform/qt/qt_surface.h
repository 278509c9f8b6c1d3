// Making surfaces on the Qt side: over an off-screen image the window shows, or over a painter
// someone else opened (a printer page). Qt side only; the reader sees SurfaceHandle.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>

#include "platform/handles.h"

namespace tavrel::qt {

// A surface over an image someone else owns (the main window's off-screen image), with its
// logical size and device pixel ratio. Several surfaces may share one image; they share its
// painter. Before the owner replaces or resizes the image it calls SurfacesImageChanging, which
// finishes the painting on it; drawing afterwards goes to the new content. The image must outlive
// the surfaces made over it.
SurfaceHandle CreateImageSurface(QImage* image, int logicalDpi = 96);
void SurfacesImageChanging(QImage* image);

// A surface owning an image of `size` logical pixels at `devicePixelRatio`, erased white.
// Coordinates stay logical; LOGPIXELSX/Y report `logicalDpi`, HORZRES/VERTRES the logical size.
SurfaceHandle CreateImageSurface(QSize size, qreal devicePixelRatio = 1.0, int logicalDpi = 96);
// Replaces the image by a white one of the new size and ratio; fonts, colours, pen and brush stay.
void ResizeImageSurface(SurfaceHandle dc, QSize size, qreal devicePixelRatio);
// The image with everything drawn so far (painting is flushed first); null for a painter surface.
const QImage* SurfaceImage(SurfaceHandle dc);

// A surface drawing through `painter` (not owned, kept active by its owner) in device pixels:
// LOGPIXELSX/Y are the given resolutions, HORZRES/VERTRES the drawable size.
SurfaceHandle CreatePainterSurface(QPainter* painter, int dpiX, int dpiY, QSize drawable);

// A surface whose every drawing first asks `page` for the painter to draw through (null: the
// drawing is dropped). A printer job uses it to begin a page only once something is drawn on it.
SurfaceHandle CreatePageSurface(std::function<QPainter*()> page, int dpiX, int dpiY,
                                QSize drawable);

// Releases a surface made here; the objects selected into it are selected out.
void DestroySurface(SurfaceHandle dc);

// The QFont a font stands for at `dpiY` (for widgets that draw with a reader font themselves).
QFont QFontOf(FontHandle font, int dpiY = 96);

}  // namespace tavrel::qt
