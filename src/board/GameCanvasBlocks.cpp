// Block pictures: a glossy oval of the block's colour with a soft shadow,
// built once per colour and size and kept in a small cache.

#include <utility>

#include "board/GameCanvas.h"
#include "effects/VozovOvuzEffectsLibrary.h"
#include "framework/Graphics.h"
#include "framework/Numbers.h"

namespace fx = VozovOvuzEffectsLibrary;

// Lays f, a white-to-colour gradient oval with an oval mask, on an opaque black picture e, which
// then gets a shadow from a blurred copy of itself and a mask of its own; null when either picture
// cannot be made.
PicturePtr GameCanvas::BuildBlock(Color colour, bool ghost, int32_t width, int32_t height) {
  // Only the hue of the block colour matters; the guide keeps its piece's.
  const Color base = Color::HSV(colour.Hue(), 0.5, 1.0);
  PicturePtr f = fx::GradientCircle(width, height, {Color::RGB(255, 255, 255), base}, 50, 0);
  if (!f) return nullptr;
  fx::Contrast(f, 100, 255);
  fx::Saturation(f, 100);
  {
    ::Graphics& m = f->Mask()->Graphics();
    m.ClearRect(0, 0, f->Width(), f->Height());
    m.ForeColor = Color::RGB(0, 0, 0);
    m.FillOval(1, 1, f->Width() - 2, f->Height() - 2);
  }

  PicturePtr e = Picture::Make(f->Width(), f->Height());
  if (!e) return nullptr;
  ::Graphics& eg = e->Graphics();
  eg.ForeColor = Color::RGB(0, 0, 0);
  eg.FillRect(0, 0, e->Width(), e->Height());
  eg.DrawPicture(f, 0, 0);
  eg.DrawPicture(fx::Blur(e, 1, 1, 1, false), 0, -1);

  PicturePtr mask = e->Mask();
  ::Graphics& mg = mask->Graphics();
  mg.ClearRect(0, 0, e->Width(), e->Height());
  mg.ForeColor = Color::FromHex(0x999999);
  mg.FillOval(1, 1, e->Width() - 2, e->Height() - 2);
  // The grey oval is softened by a blur of the mask itself; a black oval one row higher then goes
  // over it.
  mg.DrawPicture(fx::Blur(mask, 1, 1, 1, false), 0, 0);
  mg.ForeColor = Color::RGB(0, 0, 0);
  mg.FillOval(1, 0, e->Width() - 2, e->Height() - 2);
  if (ghost) fx::Contrast(mask, -70, 255);
  return e;
}

const PicturePtr& GameCanvas::BlockPicture(Color colour, bool ghost, int32_t width,
                                           int32_t height) {
  const BlockKey key{colour, ghost};
  // The three lists stay parallel: index i of each belongs to one colour and ghost flag.
  pBlockAside.resize(pBlock.size());
  size_t i = 0;
  while (i < cBlockLookup.size() && !(cBlockLookup[i] == key)) ++i;
  if (i == cBlockLookup.size()) {
    cBlockLookup.push_back(key);
    pBlock.push_back(BuildBlock(colour, ghost, width, height));
    pBlockAside.push_back(nullptr);
    return pBlock[i];
  }
  const auto fits = [&](const PicturePtr& p) {
    return p && p->Width() == width && p->Height() == height;
  };
  // A key holds two sizes: a block held at 20 by 20 and asked for at 30 by 30 moves aside while a
  // new one is built, and asking for 20 by 20 later swaps them back. A null picture never fits, so
  // a failed build is retried.
  if (!fits(pBlock[i])) {
    // The same colour at its other size is kept aside, not built again.
    if (fits(pBlockAside[i])) {
      std::swap(pBlock[i], pBlockAside[i]);
    } else {
      pBlockAside[i] = std::move(pBlock[i]);
      pBlock[i] = BuildBlock(colour, ghost, width, height);
    }
  }
  return pBlock[i];
}

void GameCanvas::DrawBlock(::Graphics& g, int32_t x, int32_t y, Color colour, bool ghost,
                           int32_t width, int32_t height) {
  // Zero means the canvas's block size; a size still not positive draws nothing.
  if (width == 0) width = BlockWidth;
  if (height == 0) height = BlockHeight;
  if (width <= 0 || height <= 0) return;
  const PicturePtr& block = BlockPicture(colour, ghost, width, height);
  if (!block) return;
  g.DrawPicture(block, ToInt32(x - block->Width() / 2.0), ToInt32(y - block->Height() / 2.0));
}

void GameCanvas::ClearBlockCache() {
  pBlock.clear();
  cBlockLookup.clear();
  pBlockAside.clear();
}
