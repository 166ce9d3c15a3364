// The picture of the start-up drive-check dialog: 256 x 124 pels, rows
// bottom-up, in 16 colours (4 bits a pel, with its palette of red, green and
// blue) and in black and white (1 bit a pel, 1 white).
#pragma once

namespace kelvor {

inline constexpr unsigned kDriveCheckPictureWidth = 256;
inline constexpr unsigned kDriveCheckPictureHeight = 124;

extern const unsigned char driveCheckPalette[16][3];
extern const unsigned char driveCheckPictureColour[kDriveCheckPictureWidth / 2 * kDriveCheckPictureHeight];
extern const unsigned char driveCheckPictureMono[kDriveCheckPictureWidth / 8 * kDriveCheckPictureHeight];

}  // namespace kelvor
