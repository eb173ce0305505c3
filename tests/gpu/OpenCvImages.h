#pragma once

// Pictures in OpenCV's form for the tests that compare a GPU pass with
// OpenCV's own operation: three 8-bit channels red, green, blue (alpha left
// out), and back; and how far two pictures are apart on average.
#include <cmath>
#include <cstdint>

#include <opencv2/core.hpp>

#include "image/SxImageRgbaBytes.h"

inline cv::Mat rgbMatOf(const SxImageRgbaBytes& image)
{
    cv::Mat mat(image.getHeight(), image.getWidth(), CV_8UC3);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            mat.at<cv::Vec3b>(y, x) = cv::Vec3b(p.red, p.green, p.blue);
        }
    return mat;
}

// An opaque image of a three-channel mat (red, green, blue).
inline SxImageRgbaBytes imageOfRgbMat(const cv::Mat& mat)
{
    SxImageRgbaBytes image(mat.cols, mat.rows);
    for (int y = 0; y < mat.rows; ++y)
        for (int x = 0; x < mat.cols; ++x)
        {
            const cv::Vec3b q = mat.at<cv::Vec3b>(y, x);
            image.setPixel(SxRgbaPixel::fromArgb(255, q[0], q[1], q[2]), x, y);
        }
    return image;
}

// The largest and the mean difference of the colour bytes of image and mat.
struct ColourDifference
{
    int largest = 0;
    double mean = 0.0;
};

inline ColourDifference colourDifference(const SxImageRgbaBytes& image, const cv::Mat& mat)
{
    ColourDifference d;
    if (mat.cols != image.getWidth() || mat.rows != image.getHeight())
        return {256, 256.0};
    double sum = 0.0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const SxRgbaPixel p = image.getPixel(x, y);
            const cv::Vec3b q = mat.at<cv::Vec3b>(y, x);
            for (const int e : {std::abs(p.red - q[0]), std::abs(p.green - q[1]), std::abs(p.blue - q[2])})
            {
                d.largest = std::max(d.largest, e);
                sum += e;
            }
        }
    d.mean = sum / (3.0 * image.getWidth() * image.getHeight());
    return d;
}

// A photo-like opaque picture: smooth gradients, a few hard edges and fine
// stripes, so that resampling and blurs have both to work on.
inline SxImageRgbaBytes photoLikeImage(int width, int height)
{
    SxImageRgbaBytes image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int r = 255 * x / std::max(width - 1, 1);
            const int g = 255 * y / std::max(height - 1, 1);
            int b = static_cast<int>(127.5 + 127.5 * std::sin(x * 0.21 + y * 0.13));
            if ((x / 17 + y / 23) % 3 == 0)
                b = 255 - b;
            image.setPixel(SxRgbaPixel::fromArgb(255, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                 static_cast<std::uint8_t>(b)),
                           x, y);
        }
    return image;
}
