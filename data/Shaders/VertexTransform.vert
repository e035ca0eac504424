#version 330 core
// Shared vertex stage of every engine program: places the mesh with the model and camera matrices and maps
// the texture coordinate through the sprite's offset and scale (an atlas region, or the whole image).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;
uniform mat4 mtxModel;
uniform vec2 offset;
uniform vec2 scale;

out vec2 vTexCoord;
out vec4 vColor;

void main()
{
    vTexCoord = aTexCoord * scale + offset;
    vColor = aColor;
    gl_Position = mtxViewProj * mtxModel * vec4(aPosition, 0.0, 1.0);
}
