// The rectangle helpers of PMWIN (inclusive-exclusive: xRight and yTop are outside).
#include <algorithm>

#include "os2/pm/window_table.h"

// Computes on RECTL values in the caller's memory and keeps no state. A null pointer makes a call
// return FALSE, except in WinIsRectEmpty, which counts a null rectangle as empty. Intersection and
// union both rely on that emptiness test to decide their result.
BOOL APIENTRY WinSetRect(HAB, PRECTL prcl, LONG xLeft, LONG yBottom, LONG xRight, LONG yTop) {
  if (!prcl) return FALSE;
  *prcl = {xLeft, yBottom, xRight, yTop};
  return TRUE;
}

BOOL APIENTRY WinSetRectEmpty(HAB, PRECTL prcl) {
  if (!prcl) return FALSE;
  *prcl = {0, 0, 0, 0};
  return TRUE;
}

BOOL APIENTRY WinCopyRect(HAB, PRECTL prclDst, const RECTL* prclSrc) {
  if (!prclDst || !prclSrc) return FALSE;
  *prclDst = *prclSrc;
  return TRUE;
}

BOOL APIENTRY WinIsRectEmpty(HAB, const RECTL* prcl) {
  return !prcl || prcl->xLeft >= prcl->xRight || prcl->yBottom >= prcl->yTop;
}

BOOL APIENTRY WinEqualRect(HAB, const RECTL* a, const RECTL* b) {
  // Compares coordinates, so two empty rectangles at different places are not equal.
  return a && b && a->xLeft == b->xLeft && a->yBottom == b->yBottom && a->xRight == b->xRight &&
         a->yTop == b->yTop;
}

BOOL APIENTRY WinOffsetRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
  if (!prcl) return FALSE;
  prcl->xLeft += cx;
  prcl->xRight += cx;
  prcl->yBottom += cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL APIENTRY WinInflateRect(HAB, PRECTL prcl, LONG cx, LONG cy) {
  if (!prcl) return FALSE;
  // Each side moves, so cx 2 widens the rectangle by 4. Negative values shrink it, possibly until
  // it is empty.
  prcl->xLeft -= cx;
  prcl->xRight += cx;
  prcl->yBottom -= cy;
  prcl->yTop += cy;
  return TRUE;
}

BOOL APIENTRY WinPtInRect(HAB, const RECTL* prcl, const POINTL* pptl) {
  return prcl && pptl && pptl->x >= prcl->xLeft && pptl->x < prcl->xRight && pptl->y >= prcl->yBottom &&
         pptl->y < prcl->yTop;
}

BOOL APIENTRY WinIntersectRect(HAB hab, PRECTL prclDst, const RECTL* a, const RECTL* b) {
  if (!prclDst || !a || !b) return FALSE;
  // {0,0,10,10} and {10,0,20,10} only touch: left is max(0,10) = 10 and right is min(10,20) = 10,
  // so the result is empty, zeros are stored and FALSE is returned.
  RECTL result = {std::max(a->xLeft, b->xLeft), std::max(a->yBottom, b->yBottom), std::min(a->xRight, b->xRight),
                  std::min(a->yTop, b->yTop)};
  if (WinIsRectEmpty(hab, &result)) {
    *prclDst = {0, 0, 0, 0};
    return FALSE;
  }
  *prclDst = result;
  return TRUE;
}

BOOL APIENTRY WinUnionRect(HAB hab, PRECTL prclDst, const RECTL* a, const RECTL* b) {
  if (!prclDst || !a || !b) return FALSE;
  // An empty rectangle is left out, as its corners would otherwise stretch the union. If both are
  // empty, b is copied and the result is FALSE.
  if (WinIsRectEmpty(hab, a)) {
    *prclDst = *b;
  } else if (WinIsRectEmpty(hab, b)) {
    *prclDst = *a;
  } else {
    *prclDst = {std::min(a->xLeft, b->xLeft), std::min(a->yBottom, b->yBottom), std::max(a->xRight, b->xRight),
                std::max(a->yTop, b->yTop)};
  }
  return !WinIsRectEmpty(hab, prclDst);
}
