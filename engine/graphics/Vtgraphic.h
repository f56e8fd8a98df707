#pragma once
// Free functions over the renderer's state stack and drawer: the drawing vocabulary of
// engine and game code. Every piece of drawing sits between a push and a pop.

#include "engine/platform/system/VtPoint.h"
#include "engine/platform/system/VtRect.h"

class VtGraphicTexture2D;

void Vtgraphic_State_Push();
void Vtgraphic_State_Pop();
void Vtgraphic_AbsoluteColor_Set(int flag);
void Vtgraphic_Translate_Set(double x, double y);
void Vtgraphic_ClipRect_Set(double x, double y, double width, double height);
VtRect Vtgraphic_ClipRect_Get();
void Vtgraphic_ScaleCenter_Set(double x, double y);
void Vtgraphic_Scale_Set(double x, double y);
void Vtgraphic_Color_Set(double r, double g, double b);
void Vtgraphic_Alpha_Set(double a);
void Vtgraphic_Rotate_Set(double x, double y, double z);
void Vtgraphic_RotateCenter_Set(double x, double y);

void Vtgraphic_ImageFile_DrawPart(const char* fileName, double x, double y, double w, double h, double sourceX,
                                  double sourceY, int cornerOrder);
void Vtgraphic_Image_DrawPart(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX,
                              double sourceY, int cornerOrder);
void Vtgraphic_Line_Draw(double x1, double y1, double x2, double y2, double lineWidth);
void Vtgraphic_Clear(double r, double g, double b);
void Vtgraphic_Circle_Draw(double x, double y, double radius, int segmentCount);
void Vtgraphic_Circle_Fill(double x, double y, double radius, int segmentCount);
void Vtgraphic_Polygon_Draw(const VtPoint* points, int count);
void Vtgraphic_Polygon_Fill(const VtPoint* points, int count);
void Vtgraphic_Rect_Draw(double x, double y, double w, double h, double lineWidth);
void Vtgraphic_Rect_Fill(double x, double y, double w, double h);
// The cached texture of that name, else loaded from Documents, else from the bundle; null when missing.
VtGraphicTexture2D* Vtgraphic_Image_Get(const char* fileName);
