#version 330 core
// Text: the font atlas holds the glyph coverage in all four channels. A text is its modulation colour with
// the alpha scaled by the coverage, so glyph edges blend smoothly over what lies behind. "filled" draws the
// glyph boxes solid instead.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform vec4 uModulationColor;
uniform int filled;

layout(location = 0) out vec4 outColor;

void main()
{
    float coverage = filled != 0 ? 1.0 : texture(ts_diffuse, vTexCoord).a;
    outColor = vec4(uModulationColor.rgb, uModulationColor.a * coverage);
}
