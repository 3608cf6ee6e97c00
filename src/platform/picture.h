// PCX pictures (show, size, save) and FLI/FLC animations played frame by frame.
#pragma once

#include "platform/files.h"

namespace platform {

enum class picture_result : int { ok = 0, missing = 1, invalid = 2 };
picture_result pcx_show(const char* name, int x, int y, bool use_file_palette);
picture_result pcx_size(const char* name, int& width, int& height);
bool pcx_save(const char* name, int x1, int y1, int x2, int y2);

struct flic_player;  // opaque
flic_player* flic_open(const char* name, file_area area);
int flic_frame_count(const flic_player* flic);
// Milliseconds until the next frame is due (0 for the first frame, after the last one and when
// it is due now), so
// that a caller can wait for it in its own way; a frame waits at most one second.
int flic_wait_ms(const flic_player* flic);
bool flic_next_frame(flic_player* flic, int x, int y);
void flic_close(flic_player* flic);

}  // namespace platform
