#version 330 core
// Debug lines: the colour each segment was given.
in vec2 vTexCoord;
in vec4 vColor;

layout(location = 0) out vec4 outColor;

void main()
{
    outColor = vColor;
}
