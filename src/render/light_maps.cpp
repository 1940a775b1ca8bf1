#include "render/renderer.h"

// Light maps are drawn by the lighting code; without lights there is nothing to redraw.
void Renderer::RebuildLightMaps() {}
