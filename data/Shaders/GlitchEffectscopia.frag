#version 330 core
// The hit flash: a struck fighter's image washed towards a hot white, its shape (alpha) kept, so the hit reads
// at a glance while the hit-stop holds the pose.
in vec2 vTexCoord;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform vec4 uModulationColor;

layout(location = 0) out vec4 outColor;

void main()
{
    vec4 texel = texture(ts_diffuse, vTexCoord) * uModulationColor;
    vec3 flash = mix(texel.rgb, vec3(1.0, 0.93, 0.88), 0.7);
    outColor = vec4(flash, texel.a * vColor.a);
}
