#pragma once

// The brush styles of Alla Prima, indexed by the setting "brushStyle": the
// brush sheet of each (an image and its atlas in the resource pack), how it
// changes the stroke density, size and bristle texture, and the sheet and
// factors of the bristle-depth pass of the smooth bristle style.
struct VelumbraBrushStyle
{
    const char* sheet;
    const char* atlas;
    float density;
    float sizeFactor;
    float textureFactor;
    // The depth sheet's atlas is its name followed by "_Atlas".
    const char* depthSheet;
    float depthWidth;
    float depthHeight;
    float depthSize;
};

inline constexpr int velumbraBrushStyleCount = 11;

inline constexpr VelumbraBrushStyle velumbraBrushStyles[velumbraBrushStyleCount] = {
    {"Brushes_05", "Brushes_05_Atlas", 1.0f, 1.0f, 1.0f, "Brushes_Depth", 1.0f, 1.0f, 1.0f},
    {"Brushes_06", "Brushes_06_Atlas", 1.15f, 0.85f, 1.0f, "Brushes_Depth", 1.0f, 1.0f, 1.0f},
    {"Brushes_Design", "Brushes_Design_Atlas", 1.5f, 0.7f, 0.65f, "Brushes_Depth", 1.0f, 1.0f, 1.0f},
    {"Velumbr_Brush_New_Style_1", "Velumbr_Brush_New_Style_1_Atlas", 1.0f, 1.0f, 0.25f, "Brushes_Depth", 1.0f, 1.0f,
     1.0f},
    {"Velumbr_Brush_New_Style_2", "Velumbr_Brush_New_Style_2_Atlas", 1.15f, 0.85f, 0.25f, "Brushes_Depth", 1.0f,
     1.0f, 1.0f},
    {"Velumbr_Brush_New_Style_Design", "Velumbr_Brush_New_Style_Design_Atlas", 1.5f, 0.85f, 0.25f, "Brushes_Depth",
     1.0f, 1.0f, 1.0f},
    {"Velumbr_Brush_Ver_2_1", "Velumbr_Brush_Ver_2_1_Atlas", 1.2f, 0.5f, 0.25f, "Velumbr_Brush_Ver_2_1", 0.5f, 1.25f,
     0.5f},
    {"Velumbr_Brush_Ver_2_2", "Velumbr_Brush_Ver_2_2_Atlas", 1.2f, 0.5f, 0.25f, "Velumbr_Brush_Ver_2_2", 0.5f, 1.25f,
     0.5f},
    {"Abstract_01", "Abstract_01_atlas", 1.05f, 1.5f, 0.5f, "Brushes_Depth", 1.0f, 1.0f, 1.0f},
    {"Velumbr_Brush_Ver_2_Velumbrion_2", "Velumbr_Brush_Ver_2_Velumbrion_2_Atlas", 1.75f, 0.2f, 1.0f,
     "Velumbr_Brush_Ver_2_Velumbrion_2", 0.65f, 3.25f, 0.2f},
    {"Velumbr_Brush_Ver_2_Velumbrion", "Velumbr_Brush_Ver_2_Velumbrion_Atlas", 1.75f, 0.2f, 1.0f,
     "Velumbr_Brush_Ver_2_Velumbrion", 0.65f, 3.25f, 0.2f},
};

// The style whose sheets live in their own group ("Brushes_Abstract").
inline constexpr int velumbraAbstractBrushStyle = 8;
