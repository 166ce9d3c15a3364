// The picture of a memory presentation space (its selected bitmap, or its own
// image), for the layer's tests and tools. A null image for other spaces.
#pragma once

#include <QImage>

#include "os2.h"

namespace os2::gpi {

QImage SurfaceImage(HPS hps);

}  // namespace os2::gpi
