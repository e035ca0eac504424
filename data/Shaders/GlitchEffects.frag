#version 330 core
// Glitching text (the round clock): the glyph coverage of the font atlas, as in the text program, sampled
// through bands that jitter sideways with the noise map now and then.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform sampler2D noise_tex;
uniform vec4 uModulationColor;
uniform float GlobalTime;
uniform int filled;

layout(location = 0) out vec4 outColor;

void main()
{
    float band = floor(vTexCoord.y * 16.0) / 16.0;
    float n = texture(noise_tex, vec2(band, fract(GlobalTime * 0.7))).r;
    float slip = n > 0.8 ? (n - 0.8) * 0.05 : 0.0;
    float coverage = filled != 0 ? 1.0 : texture(ts_diffuse, vTexCoord + vec2(slip, 0.0)).a;
    outColor = vec4(uModulationColor.rgb, uModulationColor.a * coverage);
}
