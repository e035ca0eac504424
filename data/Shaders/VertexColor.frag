#version 330 core
// Untextured meshes: the vertex colours, tinted by the modulation colour.
in vec2 vTexCoord;
in vec4 vColor;

uniform vec4 uModulationColor;

layout(location = 0) out vec4 outColor;

void main()
{
    outColor = vColor * uModulationColor;
}
