/*
 * Gives callers plain functions for drawing and hides the VtGraphic2D singleton behind them.
 * Setters change the state stack, drawing calls go to the drawer, and both are fetched anew on
 * each call, so no reference is kept here. Lines, circles, polygons and rectangles take no colour
 * argument; colour and alpha are set separately on the stack. Image lookup goes through the
 * texture cache before touching files.
 */
#include "engine/graphics/Vtgraphic.h"

#include "engine/graphics/VtGraphic2D.h"
#include "engine/platform/files/VtFile.h"

namespace {

VtGraphicStateStack& Stack()
{
    return VtGraphic2D::GetInstance()->StateStack();
}
VtGraphicDrawer2D& Drawer()
{
    return VtGraphic2D::GetInstance()->Drawer();
}

} // namespace

void Vtgraphic_State_Push()
{
    Stack().Push();
}
void Vtgraphic_State_Pop()
{
    Stack().Pop();
}
void Vtgraphic_AbsoluteColor_Set(int flag)
{
    Stack().AbsoluteColor_Set(flag);
}
void Vtgraphic_Translate_Set(double x, double y)
{
    Stack().Translate_Set(x, y);
}

void Vtgraphic_ClipRect_Set(double x, double y, double width, double height)
{
    // The four numbers are position and size, not two corners: 10, 20, 100, 50 describes a clip
    // 100 wide and 50 high.
    Stack().ClipRect_Set(VtRect::Make(x, y, width, height));
}

VtRect Vtgraphic_ClipRect_Get()
{
    return Stack().ClipRect_Get();
}
void Vtgraphic_ScaleCenter_Set(double x, double y)
{
    Stack().ScaleCenter_Set(x, y);
}
void Vtgraphic_Scale_Set(double x, double y)
{
    Stack().Scale_Set(x, y);
}
void Vtgraphic_Color_Set(double r, double g, double b)
{
    Stack().Color_Set(r, g, b);
}
void Vtgraphic_Alpha_Set(double a)
{
    Stack().Alpha_Set(a);
}
void Vtgraphic_Rotate_Set(double x, double y, double z)
{
    Stack().Rotate_Set(x, y, z);
}
void Vtgraphic_RotateCenter_Set(double x, double y)
{
    Stack().RotateCenter_Set(x, y);
}

void Vtgraphic_ImageFile_DrawPart(const char* fileName, double x, double y, double w, double h, double sourceX,
                                  double sourceY, int cornerOrder)
{
    // Takes a file name, whereas Vtgraphic_Image_DrawPart takes a texture the caller already has.
    Drawer().ImageFile_DrawPart(fileName, x, y, w, h, sourceX, sourceY, cornerOrder);
}

void Vtgraphic_Image_DrawPart(VtGraphicTexture2D* texture, double x, double y, double w, double h, double sourceX,
                              double sourceY, int cornerOrder)
{
    Drawer().Image_Draw(texture, x, y, w, h, sourceX, sourceY, cornerOrder);
}

void Vtgraphic_Line_Draw(double x1, double y1, double x2, double y2, double lineWidth)
{
    Drawer().Line_Draw(x1, y1, x2, y2, lineWidth);
}

void Vtgraphic_Clear(double r, double g, double b)
{
    Drawer().Clear(r, g, b);
}
void Vtgraphic_Circle_Draw(double x, double y, double radius, int segmentCount)
{
    // The last argument selects the form: 0 here for the outline, 1 in Vtgraphic_Circle_Fill. The
    // polygon pair uses the same switch.
    Drawer().Circle_Draw(x, y, radius, segmentCount, 0);
}
void Vtgraphic_Circle_Fill(double x, double y, double radius, int segmentCount)
{
    Drawer().Circle_Draw(x, y, radius, segmentCount, 1);
}
void Vtgraphic_Polygon_Draw(const VtPoint* points, int count)
{
    Drawer().Polygon_Draw(points, count, 0);
}
void Vtgraphic_Polygon_Fill(const VtPoint* points, int count)
{
    Drawer().Polygon_Draw(points, count, 1);
}
void Vtgraphic_Rect_Draw(double x, double y, double w, double h, double lineWidth)
{
    Drawer().Rect_Draw(x, y, w, h, lineWidth);
}
void Vtgraphic_Rect_Fill(double x, double y, double w, double h)
{
    Drawer().Rect_Fill(x, y, w, h);
}

VtGraphicTexture2D* Vtgraphic_Image_Get(const char* fileName)
{
    VtGraphicResourceManager2D& cache = VtGraphic2D::GetInstance()->ResourceManager();
    // The cache is asked by name alone, so while a texture is cached, a file of that name added to
    // Documents later is not looked at.
    if (VtGraphicTexture2D* cached = cache.Image_Find(fileName))
        return cached;
    VtFile* file = VtFile::GetInstance();
    const bool inDocuments = file->File_Exist(file->GetDocumentsPath(), fileName) == 1;
    // A file in Documents overrides one of the same name in the bundle. The bundle is not checked
    // beforehand, so a name in neither folder fails inside Image_Load.
    return cache.Image_Load(inDocuments ? file->GetDocumentsPath() : file->GetBundlePath(), fileName);
}
