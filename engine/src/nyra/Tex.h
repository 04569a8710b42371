#pragma once
// TEMPORARY local stand-in until the textures branch is merged; not committed.
#include "Mat4.h"
#include "Vector.h"
#include <memory>
namespace Nyra { class TexDataShared; class Tex { public: Tex() = default; explicit Tex(std::shared_ptr<TexDataShared>) {} Mat4 getTexMatrixWithRotScaleAndTrans() const { Mat4 m = texMat.scale(s); m.setPosition(Vector(t.x*s.x,t.y*s.y,t.z*s.z)); return m; } void setTexScaleFactor(const Vector& v){s=v;} void setTexPosition(const Vector& v){t=v;} Mat4 texMat; Vector s{1,1,1}, t; }; }
